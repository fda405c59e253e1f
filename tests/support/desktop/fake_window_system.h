#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/guarded.h"
#include "platform/window_system.h"
#include "tests/support/desktop/fake_call.h"
#include "tests/support/desktop/fake_window.h"

namespace mirel {

// The test plays the user, and its thread acts as the one that runs the windows.
class FakeTrayIcon final : public TrayIcon {
 public:
  explicit FakeTrayIcon(TraySetup setup)
      : setup(std::move(setup)), appearance_(this->setup.appearance) {}

  TrayAppearance appearance() { return *appearance_.copy(); }
  // Both look into submenus too, and throw when the menu has no such entry.
  MenuEntry entry(std::string_view id);
  void choose(std::string_view id) { setup.on_menu_entry(entry(id).id); }
  void left_click() const { setup.on_left_click(); }

  const TraySetup setup;

  void update(TrayAppearance appearance) override { appearance_.store(std::move(appearance)); }

 private:
  Guarded<TrayAppearance> appearance_;
};

// The windows and the tray icon belong to whoever created them, and can be reached here while
// they live.
class FakeWindowSystem final : public WindowSystem {
 public:
  FakeWindowSystem() { event_loop_.hold(); }

  // Both throw when it was never created.
  FakeWindow& window(const std::string& label);
  FakeTrayIcon& tray_icon();

  bool is_running() { return event_loop_.has_waiting_caller(); }
  bool was_asked_to_exit() { return state_.lock()->asked_to_exit; }
  // As the system would at log-out. Only while `run` is running.
  void request_quit() { state_.copy()->on_quit_request(); }
  // Ends `run` with a failure.
  void break_down(std::string error);

  FakeCall creating_window;
  FakeCall creating_tray_icon;

  std::string local_origin() const override { return "mirel://localhost"; }
  Result<std::unique_ptr<Window>> create_window(const WindowDefinition& definition,
                                                WebViewSetup web_view,
                                                std::function<void()> on_close_request) override;
  Result<std::unique_ptr<TrayIcon>> create_tray_icon(TraySetup setup) override;
  Result<> run(std::function<void()> on_quit_request) override;
  void exit() override;

 private:
  struct State {
    std::map<std::string, FakeWindow*> windows;
    std::optional<FakeTrayIcon*> tray_icon;
    std::function<void()> on_quit_request;
    bool asked_to_exit;
  };

  Guarded<State> state_;
  FakeCall event_loop_;
};

}  // namespace mirel

#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/base/guarded.h"
#include "platform/foreground.h"
#include "tests/support/desktop/fake_call.h"

namespace mirel {

// Another program's window, with one text field whose caret is always at the end.
struct FakeApp {
  std::string title;
  std::string exe_name;  // empty when the process cannot be read
  std::string text;
  std::optional<IconBitmap> window_icon;
  std::optional<IconBitmap> executable_icon;
  std::string class_name;
  std::vector<WindowId> children;
  std::optional<std::uint32_t> process_id;  // a process of its own unless given
};

// An opaque square.
IconBitmap plain_icon();

// At first there is no window. An executable's path is "C:\Apps\" and its name.
class FakeForeground final : public Foreground {
 public:
  // The new window has the focus.
  WindowId open(FakeApp app);
  void focus(std::optional<WindowId> window) { state_.lock()->focused = window; }
  std::string text_of(WindowId window) { return app_of(window).text; }
  // Does nothing while no window has the focus.
  void edit_focused_text(const std::function<void(std::string&)>& edit);

  FakeCall reading_icon;

  std::optional<WindowId> foreground_window() override { return state_.lock()->focused; }
  std::string title(WindowId window) override { return app_of(window).title; }
  std::uint32_t process_id(WindowId window) override;
  std::optional<ProcessImage> query_process_image(std::uint32_t process_id) override;
  std::vector<ChildWindow> child_windows(WindowId window) override;
  std::optional<IconBitmap> window_icon(WindowId window) override;
  std::optional<IconBitmap> executable_icon(const std::string& exe_path) override;

 private:
  struct State {
    std::map<WindowId, FakeApp> apps;
    std::optional<WindowId> focused;
  };

  // An empty one when there is no such window.
  FakeApp find_app(const std::function<bool(WindowId, const FakeApp&)>& matches);
  FakeApp app_of(WindowId window);

  Guarded<State> state_;
};

}  // namespace mirel

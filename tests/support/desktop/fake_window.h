#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/base/guarded.h"
#include "platform/window.h"

namespace mirel {

// The test plays the page, and its thread acts as the one that runs the windows.
class FakeWebView final : public WebView {
 public:
  explicit FakeWebView(WebViewSetup setup) : setup(std::move(setup)) {}

  // From the page that the view was created with.
  void send_from_page(std::string_view message) const { setup.on_message(setup.url, message); }
  // What the program has posted, oldest first.
  std::vector<std::string> messages() { return *messages_.copy(); }
  // The same, and forgets them.
  std::vector<std::string> take_messages() { return std::exchange(*messages_.lock(), {}); }

  const WebViewSetup setup;

  void post_message(std::string message) override {
    messages_.lock()->push_back(std::move(message));
  }

 private:
  Guarded<std::vector<std::string>> messages_;
};

// Every change takes effect at once.
class FakeWindow final : public Window {
 public:
  struct State {
    bool visible = false;
    bool focused = false;
    bool click_through = false;
    Point position;
    std::optional<LogicalRect> drawn_area;
    std::optional<Glint> glint;
    std::optional<Monitor> monitor;  // also gives the scale factor
    bool has_bounds = true;
  };

  explicit FakeWindow(WindowDefinition definition, WebViewSetup web_view = {},
                      std::function<void()> on_close_request = {});

  State state() { return *state_.copy(); }
  void set_monitor(std::optional<Monitor> monitor) { state_.lock()->monitor = monitor; }
  void lose_bounds() { state_.lock()->has_bounds = false; }
  void request_close() const { on_close_request_(); }

  const WindowDefinition definition;

  FakeWebView& web_view() override { return web_view_; }
  void bring_forward() override;
  void show_without_focus() override { state_.lock()->visible = true; }
  void hide() override;
  void move_to(Point position) override { state_.lock()->position = position; }
  void set_click_through(bool through) override { state_.lock()->click_through = through; }
  void set_drawn_area(const LogicalRect& area) override { state_.lock()->drawn_area = area; }
  bool show_glint(std::optional<Glint> glint) override {
    state_.lock()->glint = std::move(glint);
    return true;
  }
  bool is_visible() override { return state().visible; }
  std::optional<Rect> bounds() override;
  std::optional<Monitor> current_monitor() override { return state().monitor; }
  double scale_factor() override { return state().monitor.value_or(Monitor{}).scale_factor; }

 private:
  FakeWebView web_view_;
  const std::function<void()> on_close_request_;
  Guarded<State> state_;
};

}  // namespace mirel

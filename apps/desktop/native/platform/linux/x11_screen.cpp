#include "platform/linux/x11_screen.h"

#include <X11/Xlib.h>

#include <mutex>

namespace mirel {
namespace {

using Connection = std::unique_ptr<Display, Releaser<XCloseDisplay>>;

class X11Screen final : public Screen {
 public:
  X11Screen(Connection display, std::shared_ptr<MonitorList> monitors)
      : display_(std::move(display)), monitors_(std::move(monitors)) {}

  std::vector<Monitor> monitors() override { return monitors_->all(); }
  std::optional<Monitor> primary_monitor() override { return monitors_->primary(); }
  std::optional<Point> cursor_position() override { return query_pointer().position; }
  bool is_left_button_down() override { return query_pointer().buttons & Button1Mask; }

 private:
  struct Pointer {
    std::optional<Point> position;
    unsigned buttons = 0;
  };

  Pointer query_pointer() {
    const std::lock_guard lock(mutex_);
    ::Window unused_window;
    int unused_offset;
    Point position;
    Pointer pointer;
    if (XQueryPointer(display_.get(), DefaultRootWindow(display_.get()), &unused_window,
                      &unused_window, &position.x, &position.y, &unused_offset, &unused_offset,
                      &pointer.buttons)) {
      pointer.position = position;
    }
    return pointer;
  }

  std::mutex mutex_;
  Connection display_;
  std::shared_ptr<MonitorList> monitors_;
};

}  // namespace

Result<std::unique_ptr<Screen>> open_x11_screen(std::shared_ptr<MonitorList> monitors) {
  Connection display(XOpenDisplay(nullptr));
  if (!display) return failure("cannot open the display");
  return std::make_unique<X11Screen>(std::move(display), std::move(monitors));
}

}  // namespace mirel

#include "platform/linux/x11_screen.h"

#include <mutex>

#include "platform/linux/x11_connection.h"

namespace mirel {
namespace {

class X11Screen final : public Screen {
 public:
  X11Screen(XConnection connection, std::shared_ptr<MonitorList> monitors)
      : connection_(std::move(connection)), monitors_(std::move(monitors)) {}

  std::vector<Monitor> monitors() override { return monitors_->all(); }
  std::optional<Monitor> primary_monitor() override { return monitors_->primary(); }
  std::optional<Point> cursor_position() override { return query_pointer().position; }
  std::optional<PointerState> pointer_state() override {
    const auto [position, buttons] = query_pointer();
    if (!position) return std::nullopt;
    return PointerState{*position, (buttons & Button1Mask) != 0};
  }

 private:
  struct Pointer {
    std::optional<Point> position;
    unsigned buttons = 0;
  };

  Pointer query_pointer() {
    const std::lock_guard lock(mutex_);
    connection_.discard_events();
    ::Window unused_window;
    int unused_offset;
    Point position;
    Pointer pointer;
    if (XQueryPointer(connection_.display(), connection_.root(), &unused_window, &unused_window,
                      &position.x, &position.y, &unused_offset, &unused_offset, &pointer.buttons)) {
      pointer.position = position;
    }
    return pointer;
  }

  std::mutex mutex_;
  XConnection connection_;
  std::shared_ptr<MonitorList> monitors_;
};

}  // namespace

Result<std::unique_ptr<Screen>> open_x11_screen(std::shared_ptr<MonitorList> monitors) {
  return open_with_connection<X11Screen>(std::move(monitors));
}

}  // namespace mirel

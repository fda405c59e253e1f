/*
 * Answers where the pointer and the monitors are, and lets a thread sleep until the pointer does
 * something. Queries and waiting each have their own connection and their own mutex, so a thread
 * asleep in `await_pointer_change` holds up no query. The sleeper watches the X socket and an
 * eventfd together, and `stop_awaiting_pointer` wakes it through the latter without taking a lock.
 */
#include "platform/linux/x11_screen.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <mutex>

#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_input_event_mask.h"

namespace mirel {
namespace {

// A connection that hears of every move and button of the pointer. Raw events reach the root window
// wherever the pointer is and whichever window holds it, and say nothing that has to be read.
std::optional<XConnection> hear_pointer() {
  auto connection = XConnection::open();
  if (!connection) return std::nullopt;
  int major = 2;
  int minor = 2;
  // From XInput 2.1 on, raw events arrive even while another client grabs the pointer.
  if (XIQueryVersion(connection->display(), &major, &minor) != Success || minor < 1) {
    return std::nullopt;
  }
  InputEventMask pointer(XIAllMasterDevices,
                         {XI_RawMotion, XI_RawButtonPress, XI_RawButtonRelease});
  XISelectEvents(connection->display(), connection->root(), pointer.get(), 1);
  // The selection is only queued until it is flushed, and moves before the first wait should count
  // too.
  XFlush(connection->display());
  return std::move(*connection);
}

class X11Screen final : public Screen {
 public:
  X11Screen(XConnection connection, std::shared_ptr<MonitorList> monitors)
      : connection_(std::move(connection)),
        monitors_(std::move(monitors)),
        pointer_news_(hear_pointer()),
        stop_awaiting_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
  ~X11Screen() override { close(stop_awaiting_); }

  std::vector<Monitor> monitors() override { return monitors_->all(); }
  std::optional<Monitor> primary_monitor() override { return monitors_->primary(); }
  std::optional<Point> cursor_position() override { return query_pointer().position; }
  std::optional<PointerState> pointer_state() override {
    const auto [position, buttons] = query_pointer();
    if (!position) return std::nullopt;
    return PointerState{*position, (buttons & Button1Mask) != 0};
  }

  void await_pointer_change(std::chrono::milliseconds at_most) override {
    if (!pointer_news_) return;
    const std::lock_guard lock(awaiting_);
    Display* const news = pointer_news_->display();
    // Xlib may already have read events into its own queue, where `poll` on the socket would not
    // see them.
    if (!XPending(news)) {
      std::array sources{pollfd{.fd = ConnectionNumber(news), .events = POLLIN},
                         pollfd{.fd = stop_awaiting_, .events = POLLIN}};
      poll(sources.data(), sources.size(), static_cast<int>(at_most.count()));
    }
    // However the wait ended, both sources are emptied, so ten queued moves cause one return and
    // not ten.
    pointer_news_->discard_events();
    eventfd_t requests = 0;
    // One read resets the counter, however many stops were added. The descriptor is non-blocking,
    // so this does not hang when there was none.
    eventfd_read(stop_awaiting_, &requests);
  }

  // The counter keeps a stop that comes while nobody waits, and the next wait then returns at
  // once.
  void stop_awaiting_pointer() override { eventfd_write(stop_awaiting_, 1); }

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
    // False means that the pointer is on another X screen, and the position then stays absent.
    if (XQueryPointer(connection_.display(), connection_.root(), &unused_window, &unused_window,
                      &position.x, &position.y, &unused_offset, &unused_offset, &pointer.buttons)) {
      pointer.position = position;
    }
    return pointer;
  }

  std::mutex mutex_;
  XConnection connection_;
  std::shared_ptr<MonitorList> monitors_;
  // Absent where the X server lacks XInput 2.1: then every wait ends at once.
  std::optional<XConnection> pointer_news_;
  std::mutex awaiting_;
  int stop_awaiting_;
};

}  // namespace

Result<std::unique_ptr<Screen>> open_x11_screen(std::shared_ptr<MonitorList> monitors) {
  return open_with_connection<X11Screen>(std::move(monitors));
}

}  // namespace mirel

#include "platform/linux/x11_event_thread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>

#include "core/base/system.h"

namespace mirel {

XEventThread::XEventThread(std::string name, const XConnection& x,
                           std::function<void(XEvent&)> on_event)
    : x_(x),
      on_event_(std::move(on_event)),
      wake_up_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      thread_([this, name = std::move(name)] {
        set_thread_name(name);
        run();
      }) {}

XEventThread::~XEventThread() {
  post([this] { running_ = false; });
  thread_.join();
  close(wake_up_);
}

void XEventThread::post(std::move_only_function<void()> job) {
  jobs_.lock()->push_back(std::move(job));
  eventfd_write(wake_up_, 1);
}

void XEventThread::run() {
  std::array sources{pollfd{.fd = ConnectionNumber(x_.display()), .events = POLLIN},
                     pollfd{.fd = wake_up_, .events = POLLIN}};
  while (running_) {
    while (auto event = x_.next_event(Instant{})) on_event_(*event);
    poll(sources.data(), sources.size(), -1);
    for (auto& job : take_jobs()) job();
  }
}

XEventThread::Jobs XEventThread::take_jobs() {
  eventfd_t wake_ups = 0;
  eventfd_read(wake_up_, &wake_ups);
  return std::exchange(*jobs_.lock(), {});
}

}  // namespace mirel

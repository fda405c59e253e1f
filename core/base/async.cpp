#include "core/base/async.h"

#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace mirel {

namespace asio = boost::asio;

Task<> sleep_for(Runtime& runtime, Duration duration) {
  Wakeup nobody(runtime);
  co_await nobody.wait(runtime.now() + duration);
}

// Waiting tasks hang on a timer that never expires, because Asio then owns them and can destroy
// them when the runtime shuts down.
struct Wakeup::Timer : asio::steady_timer {
  explicit Timer(asio::io_context& io) : asio::steady_timer(io, time_point::max()) {}
};

Wakeup::Wakeup(Runtime& runtime)
    : runtime_(runtime), timer_(std::make_unique<Timer>(runtime.io())) {}

Wakeup::~Wakeup() = default;

Task<> Wakeup::wait(std::optional<Instant> deadline) {
  const Alarm alarm = deadline ? runtime_.set_alarm(*deadline, [this] { notify(); }) : nullptr;
  boost::system::error_code cancelled;
  co_await timer_->async_wait(asio::redirect_error(asio::use_awaitable, cancelled));
}

void Wakeup::notify() { timer_->cancel(); }

Task<AsyncMutex::Lock> AsyncMutex::lock() {
  const std::uint64_t ticket = next_ticket_++;
  while (ticket != serving_) co_await turn_.wait();
  co_return Lock(this);
}

void AsyncMutex::Unlock::operator()(AsyncMutex* mutex) const {
  ++mutex->serving_;
  mutex->turn_.notify();
}

Task<> await_blocking(Runtime& runtime, std::function<void()> job) {
  Wakeup ended(runtime);
  std::exception_ptr exception;
  runtime.post_blocking([&] {
    try {
      job();
    } catch (...) {
      exception = std::current_exception();
    }
    runtime.post([&ended] { ended.notify(); });
  });
  co_await ended.wait();
  if (exception) std::rethrow_exception(exception);
}

}  // namespace mirel

/*
 * Turns a callback WebSocket into one that a task can await. Events are posted to the runtime
 * thread, where `State::take` queues messages or records readiness and faults, then wakes the
 * waiting task. Timeouts and stop requests drop the socket and leave a fault that later calls
 * return.
 */
#include "core/net/socket_stream.h"

#include <deque>

namespace mirel {

struct SocketStream::State {
  explicit State(Runtime& runtime) : changed(runtime) {}

  void take(SocketEvent event) {
    // Events still in the post queue when the stream gave up end here, so they cannot replace the
    // fault.
    if (fault) return;
    switch (event.kind) {
      case SocketEvent::Opened:
      case SocketEvent::Sent: writable = true; break;
      case SocketEvent::Text:
      case SocketEvent::Binary: messages.push_back(std::move(event)); break;
      case SocketEvent::Closed: fault = {SocketFault::Closed, "The connection was closed"}; break;
      case SocketEvent::Failed: fault = {SocketFault::Failed, std::move(event.data)}; break;
    }
    changed.notify();
  }

  Wakeup changed;
  // Set by `Opened` and `Sent`, cleared by each `send`.
  bool writable = false;
  std::deque<SocketEvent> messages;
  std::optional<SocketFault> fault;
};

SocketStream::SocketStream(Runtime& runtime, Network& network, const std::string& url,
                           std::stop_token stop)
    : runtime_(runtime),
      state_(std::make_shared<State>(runtime)),
      socket_(
          network.open_socket(url,
                              [&runtime, weak_state = std::weak_ptr(state_)](SocketEvent event) {
                                // The callback may run on any thread, so it only posts. The weak
                                // pointer turns events that arrive after the stream's destruction
                                // into nothing.
                                runtime.post([weak_state, event = std::move(event)]() mutable {
                                  if (const auto state = weak_state.lock())
                                    state->take(std::move(event));
                                });
                              })),
      on_stop_(std::move(stop), [this] {
        // Queued messages would otherwise be polled before the fault. A stop requested beforehand
        // runs this inside the constructor, which works because `on_stop_` is the last member and
        // `socket_` already exists.
        state_->messages.clear();
        give_up({SocketFault::Stopped, "The connection was abandoned"});
      }) {}

SocketStream::~SocketStream() = default;

Task<SocketResult<>> SocketStream::opened(Duration timeout) {
  return until_writable(timeout, "Connection timed out");
}

Task<SocketResult<>> SocketStream::send(std::string text, Duration timeout) {
  state_->writable = false;
  // After a fault `socket_` may be null; the wait below then returns that fault at once.
  if (!state_->fault) socket_->send(std::move(text));
  return until_writable(timeout, "Sending timed out");
}

SocketResult<std::optional<SocketEvent>> SocketStream::poll() {
  auto& messages = state_->messages;
  if (messages.empty() && state_->fault) return std::unexpected(*state_->fault);
  if (messages.empty()) return std::nullopt;
  SocketEvent message = std::move(messages.front());
  messages.pop_front();
  return message;
}

Task<> SocketStream::wait(std::optional<Instant> deadline) {
  if (state_->messages.empty() && !state_->fault) co_await state_->changed.wait(deadline);
}

void SocketStream::wake() { state_->changed.notify(); }

Task<SocketResult<>> SocketStream::until_writable(Duration timeout,
                                                  std::string_view timeout_description) {
  const Instant deadline = runtime_.now() + timeout;
  // Incoming messages wake this task too, hence the recheck. At the deadline `give_up` sets a
  // fault, which ends the loop.
  while (!state_->writable && !state_->fault) {
    if (runtime_.now() < deadline) {
      co_await state_->changed.wait(deadline);
    } else {
      give_up({SocketFault::TimedOut, std::string(timeout_description)});
    }
  }
  if (!state_->writable) co_return std::unexpected(*state_->fault);
  co_return SocketResult<>();
}

void SocketStream::give_up(SocketFault fault) {
  socket_.reset();
  state_->fault = std::move(fault);
  state_->changed.notify();
}

}  // namespace mirel

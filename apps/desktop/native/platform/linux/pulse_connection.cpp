/*
 * Turns PulseAudio's asynchronous calls into ones that wait, with a time limit. Callbacks on the
 * connection's thread signal its loop, and `wait_until`, called with the lock held, sleeps on that
 * signal and checks its condition again each time. `PulseServer` keeps one connection for its
 * callers and replaces it once it is no longer ready.
 */
#include "platform/linux/pulse_connection.h"

namespace mirel {
namespace {

constexpr pa_usec_t kServerPatienceUs = 3 * PA_USEC_PER_SEC;

template <class Source>
void wake_waiters(Source*, void* loop) {
  pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}

bool is_alive(PulseConnection& connection) {
  const std::lock_guard lock(connection);
  return connection.is_ready();
}

}  // namespace

Result<std::shared_ptr<PulseConnection>> PulseConnection::open(const std::string& client_name) {
  const std::shared_ptr<PulseConnection> self(new PulseConnection);
  if (self->loop_) {
    self->context_ = pa_context_new(pa_threaded_mainloop_get_api(self->loop_), client_name.c_str());
  }
  // The context is created before the thread starts, so no lock is needed yet. Without a loop
  // there is no context either, and the start is not attempted.
  if (!self->context_ || pa_threaded_mainloop_start(self->loop_) < 0) {
    return failure("cannot start the sound system's thread");
  }

  // Declared after `self`, so on a failed return the lock is released before the destructor stops
  // the thread. Stopping it with the lock held would deadlock.
  const std::lock_guard lock(*self);
  pa_context_set_state_callback(self->context_, wake_waiters, self->loop_);
  if (pa_context_connect(self->context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    return self->last_failure();
  }
  const auto ready = self->wait_until([&] { return self->is_ready(); });
  if (!ready) return std::unexpected(ready.error());
  return self;
}

PulseConnection::~PulseConnection() {
  if (!loop_) return;
  // Waits for the thread to end, after which the context can be taken down without the lock.
  pa_threaded_mainloop_stop(loop_);
  if (context_) {
    pa_context_disconnect(context_);
    pa_context_unref(context_);
  }
  pa_threaded_mainloop_free(loop_);
}

std::unexpected<std::string> PulseConnection::last_failure() const {
  return failure("{}", pa_strerror(pa_context_errno(context_)));
}

Result<> PulseConnection::wait_until(const std::function<bool()>& done) {
  const pa_usec_t deadline = pa_rtclock_now() + kServerPatienceUs;
  const auto wake_up = [](pa_mainloop_api*, pa_time_event* timer, const timeval*, void* loop) {
    wake_waiters(timer, loop);
  };
  // `pa_threaded_mainloop_wait` has no time limit of its own, so this timer wakes it at the
  // deadline; otherwise a silent server would hold the caller for good.
  pa_time_event* timer = pa_context_rttime_new(context_, deadline, wake_up, loop_);
  const auto is_connected = [&] { return PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)); };
  while (is_connected() && !done() && pa_rtclock_now() < deadline) pa_threaded_mainloop_wait(loop_);
  pa_threaded_mainloop_get_api(loop_)->time_free(timer);

  // Checked before `done`, because an operation also stops running when its connection breaks, and
  // that must not pass for success.
  if (!is_connected()) return last_failure();
  if (!done()) return failure("the sound server does not answer");
  return {};
}

Result<> PulseConnection::complete(pa_operation* operation) {
  if (!operation) return last_failure();
  pa_operation_set_state_callback(operation, wake_waiters, loop_);
  const auto has_ended = [&] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; };
  const auto outcome = wait_until(has_ended);
  // After a timeout the operation could still finish later and write to data that its caller has
  // already given up.
  if (!has_ended()) pa_operation_cancel(operation);
  pa_operation_unref(operation);
  return outcome;
}

Result<> PulseConnection::wait_until_ready(pa_stream* stream) {
  pa_stream_set_state_callback(stream, wake_waiters, loop_);
  // Failing also ends the creating state, so the state is checked once more below.
  const auto settled =
      wait_until([&] { return pa_stream_get_state(stream) != PA_STREAM_CREATING; });
  if (!settled) {
    // A stream cannot be withdrawn while it is being made, and a server that recovers would leave
    // the microphone open for good.
    pa_context_disconnect(context_);
    return settled;
  }
  if (pa_stream_get_state(stream) != PA_STREAM_READY) return last_failure();
  return {};
}

Result<std::shared_ptr<PulseConnection>> PulseServer::connection() {
  const std::lock_guard lock(mutex_);
  // A connection that is replaced lives on for as long as a stream still shares it.
  if (connection_ && is_alive(*connection_)) return connection_;
  auto opened = PulseConnection::open(client_name_);
  // After a failure this is null, so the next call tries again.
  connection_ = opened.value_or(nullptr);
  return opened;
}

}  // namespace mirel

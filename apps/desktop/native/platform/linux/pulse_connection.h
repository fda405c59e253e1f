#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <pulse/pulseaudio.h>

#include "core/base/result.h"

namespace mirel {

// As a size in a `pa_buffer_attr`.
inline constexpr auto kServersChoice = static_cast<std::uint32_t>(-1);

// A connection to the sound server, with the thread on which its callbacks run. That thread holds
// the lock meanwhile; everyone else takes it (`std::lock_guard`) to use the context or a stream.
class PulseConnection {
 public:
  static Result<std::shared_ptr<PulseConnection>> open(const std::string& client_name);
  PulseConnection(const PulseConnection&) = delete;
  ~PulseConnection();

  void lock() { pa_threaded_mainloop_lock(loop_); }
  void unlock() { pa_threaded_mainloop_unlock(loop_); }

  // The rest is for whoever holds the lock.
  pa_context* context() const { return context_; }
  bool is_ready() const { return pa_context_get_state(context_) == PA_CONTEXT_READY; }
  std::unexpected<std::string> last_failure() const;

  // These let the callbacks run, and fail when the server has gone or keeps silent for too long.
  // The operation's callback never runs after the call.
  Result<> complete(pa_operation* operation);
  // For a stream that was told to connect and has no state callback yet.
  Result<> wait_until_ready(pa_stream* stream);

 private:
  PulseConnection() = default;

  Result<> wait_until(const std::function<bool()>& done);

  pa_threaded_mainloop* loop_ = pa_threaded_mainloop_new();
  pa_context* context_ = nullptr;
};

// Connects at first use, and again when the server has gone meanwhile. Callable from any thread.
class PulseServer {
 public:
  explicit PulseServer(std::string client_name) : client_name_(std::move(client_name)) {}

  Result<std::shared_ptr<PulseConnection>> connection();

 private:
  std::string client_name_;
  std::mutex mutex_;
  std::shared_ptr<PulseConnection> connection_;
};

}  // namespace mirel

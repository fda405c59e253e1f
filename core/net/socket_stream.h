// A WebSocket for a task to wait on. For the runtime thread only.
#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "core/base/async.h"
#include "core/net/network.h"

namespace mirel {

// Why a socket is of no further use.
struct SocketFault {
  enum Kind { Closed, Failed, TimedOut, Stopped };

  Kind kind;
  std::string description;
};

template <class T = void>
using SocketResult = std::expected<T, SocketFault>;

// Starts connecting when it is made, and closes without waiting when it is dropped. The first
// fault ends it for good; a request to stop, made on the runtime thread, is such a fault.
class SocketStream {
 public:
  SocketStream(Runtime& runtime, Network& network, const std::string& url,
               std::stop_token stop = {});
  ~SocketStream();

  Task<SocketResult<>> opened(Duration timeout);
  // Resumes when the frame is written. What arrives meanwhile is kept for `poll`.
  Task<SocketResult<>> send(std::string text, Duration timeout);

  // The next `Text` or `Binary` message, if one is there. The fault comes after the messages that
  // arrived before it.
  SocketResult<std::optional<SocketEvent>> poll();
  // Resumes when `poll` may have something new, at the deadline, or at a call of `wake`.
  Task<> wait(std::optional<Instant> deadline);
  void wake();

 private:
  struct State;

  Task<SocketResult<>> until_writable(Duration timeout, std::string_view timeout_description);
  void give_up(SocketFault fault);

  Runtime& runtime_;
  std::shared_ptr<State> state_;
  std::unique_ptr<WebSocket> socket_;
  std::stop_callback<std::function<void()>> on_stop_;
};

}  // namespace mirel

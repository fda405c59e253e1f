/*
 * Runs one streaming connection from connect to close and turns whatever ends it into a
 * `ServiceFault`. `open` waits for the socket, sends the setup and starts the clock for the
 * confirmation; `poll` is where frames are read, `confirmed_` gets set and that clock is checked.
 * `wait` and `receive` build on `poll`, and `open_confirmed` on `receive`. The free functions
 * translate a fault into a verdict on the key, a core error and a text for the user.
 */
#include "core/live_client/service_connection.h"

#include "core/key_pool/api_key.h"

namespace mirel {
namespace {

// For work that nobody is speaking into; a live session moves on to the next key sooner.
constexpr auto kPatientConnectTimeout = 10s;
// Counted from the end of the setup's sending, not from the start of the connect.
constexpr auto kConfirmationTimeout = 8s;
constexpr auto kSendTimeout = 10s;

std::unexpected<ServiceFault> fault(ServiceFault::Kind kind, std::string text) {
  return std::unexpected(ServiceFault{kind, std::move(text)});
}

// A stop by the caller outranks `kind`: a send that was stopped is reported as `Stopped`, not as
// `SendFailed`.
std::unexpected<ServiceFault> failed(ServiceFault::Kind kind, const SocketFault& cause) {
  return fault(cause.kind == SocketFault::Stopped ? ServiceFault::Stopped : kind,
               cause.description);
}

}  // namespace

// Only these three kinds have their text searched for signs of a bad key. The rest, such as a
// timeout or a stop, count as transient whatever their text says.
KeyFailureKind failure_kind(const ServiceFault& fault) {
  const bool may_blame_key = fault.kind == ServiceFault::ConnectFailed ||
                             fault.kind == ServiceFault::SocketFailed ||
                             fault.kind == ServiceFault::Refused;
  return may_blame_key ? classify_error_text(fault.text) : KeyFailureKind::Transient;
}

CoreError to_core_error(const ServiceFault& fault) {
  switch (fault.kind) {
    case ServiceFault::ConnectTimedOut: return {CoreError::Timeout, "WebSocket connect"};
    case ServiceFault::SetupTimedOut: return {CoreError::Timeout, "setupComplete"};
    case ServiceFault::ConnectFailed:
    case ServiceFault::SendFailed:
    case ServiceFault::SocketFailed: return {CoreError::WebSocket, fault.text};
    case ServiceFault::Closed: return {CoreError::WebSocket, "Closed before setupComplete"};
    case ServiceFault::Refused: return {CoreError::Protocol, fault.text};
    case ServiceFault::Stopped: return {CoreError::Cancelled};
  }
  // The switch must name every kind: one that fell through to here would be undefined behaviour.
  std::unreachable();
}

std::string describe_failure(KeyFailureKind kind, const CoreError& error) {
  switch (kind) {
    case KeyFailureKind::InvalidAuth:
      return core_error_text({CoreError::InvalidApiKey, error.detail});
    case KeyFailureKind::RateLimited:
      return core_error_text({CoreError::RateLimited, error.detail});
    case KeyFailureKind::Transient: return core_error_text(error);
  }
  std::unreachable();
}

// The socket's address is built from `key_`, not from the moved-from `key`, so `key_` must stay
// declared before `socket_`.
ServiceConnection::ServiceConnection(const SpeechService& service, std::string key,
                                     std::stop_token stop)
    : runtime_(service.runtime),
      key_(std::move(key)),
      socket_(runtime_, service.network, live_socket_url(service.host, key_), std::move(stop)) {}

Task<ServiceResult<>> ServiceConnection::open(const LiveSessionOptions& options, Duration timeout) {
  if (const auto opened = co_await socket_.opened(timeout); !opened) {
    const bool timed_out = opened.error().kind == SocketFault::TimedOut;
    co_return failed(timed_out ? ServiceFault::ConnectTimedOut : ServiceFault::ConnectFailed,
                     opened.error());
  }
  std::string setup = frame_text(build_setup(options));
  const auto sent = co_await send_frame(std::move(setup));
  // Until here the deadline is `kNever`, so a slow connect can't use up the time for the
  // confirmation.
  confirmation_deadline_ = runtime_.now() + kConfirmationTimeout;
  co_return sent;
}

Task<ServiceResult<>> ServiceConnection::open_confirmed(const LiveSessionOptions& options) {
  const auto opened = co_await open(options, kPatientConnectTimeout);
  while (opened && !confirmed_) {
    // `kNever` doesn't mean an endless wait: `poll` fails with `SetupTimedOut` once the
    // confirmation is overdue.
    const auto message = co_await receive(kNever);
    if (!message) co_return std::unexpected(message.error());
  }
  co_return opened;
}

// The frame's text is made before the task is returned, so `input` need not outlive the call.
Task<ServiceResult<>> ServiceConnection::send(const RealtimeInput& input) {
  return send_frame(frame_text(input));
}

ServiceResult<std::optional<ServerMessage>> ServiceConnection::poll() {
  auto frame = socket_.poll();
  // Passes over frames that `read` can't use, until one gives a message, none is left or the
  // socket has failed.
  for (; frame && *frame; frame = socket_.poll()) {
    if (auto message = read(**frame)) return message;
  }
  if (!frame) {
    const bool closed = frame.error().kind == SocketFault::Closed;
    return failed(closed ? ServiceFault::Closed : ServiceFault::SocketFailed, frame.error());
  }
  // Checked after the frames, so a confirmation that is already queued still counts when `poll` is
  // called late, say 9 s after the setup.
  if (!confirmed_ && runtime_.now() >= confirmation_deadline_) {
    return fault(ServiceFault::SetupTimedOut, "Timed out waiting for setupComplete");
  }
  return std::nullopt;
}

Task<> ServiceConnection::wait(Instant deadline) {
  // Wakes early enough for `poll` to report a missing confirmation: with a deadline in 30 s and 8
  // s left to confirm, it resumes after 8 s.
  return socket_.wait(confirmed_ ? deadline : std::min(deadline, confirmation_deadline_));
}

Task<ServiceResult<std::optional<ServerMessage>>> ServiceConnection::receive(Instant deadline) {
  auto message = poll();
  // A wake may bring nothing readable, hence the loop. Polling comes before the look at the clock,
  // so a message already there is returned even past the deadline.
  for (; message && !*message && runtime_.now() < deadline; message = poll()) {
    co_await wait(deadline);
  }
  if (message && *message && (*message)->error) {
    co_return fault(ServiceFault::Refused, (*message)->error->message.value_or("API error"));
  }
  co_return message;
}

Task<ServiceResult<>> ServiceConnection::send_frame(std::string text) {
  const auto sent = co_await socket_.send(std::move(text), kSendTimeout);
  if (!sent) co_return failed(ServiceFault::SendFailed, sent.error());
  co_return ServiceResult<>();
}

std::optional<ServerMessage> ServiceConnection::read(const SocketEvent& frame) {
  const auto text = message_text(frame);
  if (!text) return std::nullopt;
  auto message = parse_server_message(*text);
  if (!message) return std::nullopt;
  // The service may quote the key in its error, so it is masked here, before the text reaches a
  // fault or a caller.
  if (auto& error = message->error; error && error->message) {
    error->message = mask_key_in(*error->message, key_);
  }
  if (message->setup_complete) confirmed_ = true;
  return std::move(*message);
}

}  // namespace mirel

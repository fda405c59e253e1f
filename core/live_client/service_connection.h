// One streaming connection to the service, with one key. It bounds every wait on the peer, skips
// what it cannot read, and masks the key in the service's errors. For the runtime thread only.
#pragma once

#include <expected>
#include <stop_token>

#include "core/live_client/client_messages.h"
#include "core/live_client/server_messages.h"
#include "core/live_client/service.h"
#include "core/net/socket_stream.h"

namespace mirel {

struct ServiceFault {
  enum Kind {
    ConnectTimedOut,
    ConnectFailed,
    SendFailed,
    SetupTimedOut,
    Closed,
    SocketFailed,
    Refused,  // the service sent an `error`
    Stopped,  // by the caller
  };

  Kind kind;
  std::string text;
};

// What the fault says about the key.
KeyFailureKind failure_kind(const ServiceFault& fault);
CoreError to_core_error(const ServiceFault& fault);
// What the user is told of a failure that leaves a dictation without text. A service that refused
// the key, or refused it for now, is named as having done so.
std::string describe_failure(KeyFailureKind kind, const CoreError& error);

template <class T = void>
using ServiceResult = std::expected<T, ServiceFault>;

// Starts connecting when it is made, and closes without waiting when it is dropped.
class ServiceConnection {
 public:
  ServiceConnection(const SpeechService& service, std::string key, std::stop_token stop = {});

  // Resumes when the socket has opened, which may take `timeout`, and the setup is sent.
  Task<ServiceResult<>> open(const LiveSessionOptions& options, Duration timeout);
  // Goes on to await the service's confirmation, skipping whatever comes before it.
  Task<ServiceResult<>> open_confirmed(const LiveSessionOptions& options);
  bool is_confirmed() const { return confirmed_; }

  // After a failure, `poll` still gives what the service said, and then why the connection ended.
  Task<ServiceResult<>> send(const RealtimeInput& input);

  // The next message, if one is there; an `error` is a message like any other.
  ServiceResult<std::optional<ServerMessage>> poll();
  // Resumes when `poll` may have something new, at the deadline, or at a call of `wake`.
  Task<> wait(Instant deadline);
  void wake() { socket_.wake(); }

  // The next message, or nothing by the deadline. Here an `error` is the fault `Refused`.
  Task<ServiceResult<std::optional<ServerMessage>>> receive(Instant deadline);

 private:
  Task<ServiceResult<>> send_frame(std::string text);
  std::optional<ServerMessage> read(const SocketEvent& frame);

  Runtime& runtime_;
  std::string key_;
  SocketStream socket_;
  bool confirmed_ = false;
  Instant confirmation_deadline_ = kNever;
};

}  // namespace mirel

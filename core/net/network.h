// Secure WebSocket and HTTPS clients. The server's certificate is always verified.
//
// Both work by callback, which any thread may run, possibly before the call that caused it has
// returned; a callback must not block or call back into the network. Deadlines are the caller's:
// it gives up by dropping the object, which never waits, and after which no callback runs.
// No description of a failure holds the address, since the address holds the API key.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/base/result.h"

namespace mirel {

class Runtime;

struct SocketEvent {
  enum Kind {
    Opened,
    Sent,    // the frame of the latest `send` is written
    Text,    // `data` is one whole message
    Binary,  // the same
    Closed,  // the peer ended the connection; the last event
    Failed,  // `data` says why, with the HTTP status of a refused handshake; the last event
  };

  Kind kind;
  std::string data;
};

// A larger message or response body fails its connection.
inline constexpr std::size_t kLargestMessageBytes = 16 << 20;

// Dropping an open socket sends a close frame if it can, without waiting for the peer.
class WebSocket {
 public:
  virtual ~WebSocket() = default;
  // Sends one text frame. Call it after `Opened`, and again only after `Sent`.
  virtual void send(std::string text) = 0;
};

struct HttpRequest {
  std::string url;                       // https://host[:port]/path?query
  std::optional<std::string> json_body;  // a POST when there is one, else a GET
};

struct HttpResponse {
  unsigned status = 0;
  std::string body;  // empty when it could not be read
};

// Dropping it abandons the request.
class HttpExchange {
 public:
  virtual ~HttpExchange() = default;
  // The response's status, which is known before its body is; 0 until then.
  virtual unsigned status() const = 0;
};

// Used on the runtime thread, as are the objects it makes.
class Network {
 public:
  virtual ~Network() = default;
  // `url` is wss://host[:port]/path?query.
  virtual std::unique_ptr<WebSocket> open_socket(const std::string& url,
                                                 std::function<void(SocketEvent)> on_event) = 0;
  virtual std::unique_ptr<HttpExchange> request(
      HttpRequest request, std::function<void(Result<HttpResponse>)> on_done) = 0;
};

// Boost.Beast with OpenSSL on Linux, WinHTTP on Windows.
std::unique_ptr<Network> make_system_network(Runtime& runtime);

}  // namespace mirel

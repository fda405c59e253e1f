/*
 * Runs a WebSocket over TLS and turns what happens on it into `SocketEvent` callbacks. One
 * coroutine connects, performs the upgrade and then reads until an error ends it, while writes
 * complete through handlers of their own. The caller's `BeastSocket` is only a thin owner:
 * dropping it silences the events and starts a close that the connection finishes alone, kept
 * alive by the shares its pending operations hold.
 */
#include "core/net/beast/clients.h"
#include "core/net/beast/tls.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket/stream.hpp>

namespace mirel {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using boost::system::error_code;

// Holds a whole audio message, which then leaves as one TLS record.
constexpr std::size_t kWriteBufferBytes = 16 << 10;
// Closing at once could reset the connection and lose what is written but not yet delivered.
constexpr auto kLinger = 2s;

// Lives until its owner has let go and its operations have ended.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  // `runtime_` is declared before `tls_`, so it is read from `context` before the pointer is moved
  // away.
  Connection(std::shared_ptr<TlsContext> context, std::function<void(SocketEvent)> on_event)
      : runtime_(context->runtime()), tls_(std::move(context)), on_event_(std::move(on_event)) {
    socket_.auto_fragment(false);
    socket_.write_buffer_bytes(kWriteBufferBytes);
    socket_.read_message_max(kLargestMessageBytes);
    // The read itself would first wait for the peer to end the TLS session too.
    socket_.control_callback([this](websocket::frame_type type, beast::string_view) {
      if (type == websocket::frame_type::close) report_last({SocketEvent::Closed});
    });
  }

  // Separate from the constructor because `shared_from_this` needs a shared pointer that already
  // owns the object.
  void start(const std::string& url) { runtime_.spawn(run(shared_from_this(), split_url(url))); }

  void send(std::string text) {
    // The write only refers to these bytes, so they stay in a member until it completes. A second
    // call before `Sent` would overwrite them in mid-write.
    outgoing_ = std::move(text);
    socket_.async_write(asio::buffer(outgoing_),
                        [self = shared_from_this()](error_code error, std::size_t) {
                          error ? self->fail(error) : self->report({SocketEvent::Sent});
                        });
  }

  void release() {
    on_event_ = nullptr;
    // Posted, because the owner may be a task that a stopping runtime is destroying.
    runtime_.post([self = shared_from_this()] { self->close(); });
  }

 private:
  static Task<> run(std::shared_ptr<Connection> self, UrlParts url) {
    try {
      co_await self->tls_.connect(url);
      // The answer is kept in a member so that `fail` can read the status of a refused upgrade
      // from it.
      co_await self->socket_.async_handshake(self->handshake_answer_, url.authority, url.target,
                                             asio::use_awaitable);
      self->report({SocketEvent::Opened});
      co_await self->read_messages();
    } catch (const boost::system::system_error& error) {
      self->fail(error.code());
    }
  }

  Task<> read_messages() {
    // Has no exit of its own: a failed read throws, and `run` catches it. Clearing the buffer
    // keeps one message from being prefixed to the next.
    for (beast::flat_buffer message;; message.clear()) {
      co_await socket_.async_read(message, asio::use_awaitable);
      report({socket_.got_text() ? SocketEvent::Text : SocketEvent::Binary,
              beast::buffers_to_string(message.data())});
    }
  }

  void close() {
    // Without a completed upgrade, or after the socket has closed, there is nobody to send a close
    // frame to.
    if (!socket_.is_open()) return tls_.abort();
    linger_.expires_after(kLinger);
    // Aborts in either case: after two seconds if the peer stays silent, or sooner when the
    // finished close cancels the timer, since the handler ignores its error code.
    linger_.async_wait([self = shared_from_this()](error_code) { self->tls_.abort(); });
    socket_.async_close(websocket::close_reason(),
                        [self = shared_from_this()](error_code) { self->linger_.cancel(); });
  }

  void fail(error_code error) {
    const bool refused = error == websocket::error::upgrade_declined;
    report_last({SocketEvent::Failed, refused ? describe_refusal(handshake_answer_.result_int())
                                              : tls_.describe(error)});
  }

  void report(SocketEvent event) {
    if (on_event_) on_event_(std::move(event));
  }

  void report_last(SocketEvent event) {
    report(std::move(event));
    // Makes later reports silent. After a close frame, for instance, the pending read also fails
    // and reaches `fail`, which must not add a second final event.
    on_event_ = nullptr;
  }

  static std::string describe_refusal(unsigned status) {
    return fmt::format("The handshake was refused with HTTP {}", status);
  }

  Runtime& runtime_;
  TlsConnection tls_;
  // Refers to the stream inside `tls_`, which must therefore be declared before it.
  websocket::stream<TlsConnection::Stream&, /*deflateSupported=*/false> socket_{tls_.stream()};
  websocket::response_type handshake_answer_;
  asio::steady_timer linger_{runtime_.io()};
  std::string outgoing_;
  std::function<void(SocketEvent)> on_event_;
};

class BeastSocket final : public WebSocket {
 public:
  explicit BeastSocket(std::shared_ptr<Connection> connection)
      : connection_(std::move(connection)) {}
  ~BeastSocket() override { connection_->release(); }

  void send(std::string text) override { connection_->send(std::move(text)); }

 private:
  std::shared_ptr<Connection> connection_;
};

}  // namespace

std::unique_ptr<WebSocket> open_beast_socket(std::shared_ptr<TlsContext> context,
                                             const std::string& url,
                                             std::function<void(SocketEvent)> on_event) {
  auto connection = std::make_shared<Connection>(std::move(context), std::move(on_event));
  connection->start(url);
  return std::make_unique<BeastSocket>(std::move(connection));
}

}  // namespace mirel

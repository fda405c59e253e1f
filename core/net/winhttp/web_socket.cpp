/*
 * Runs a WebSocket over WinHTTP and turns its completions into SocketEvents. It has two stages:
 * handshake_ holds the upgrade request until the server answers 101, and upgrade() then replaces
 * it with socket_. After that each piece received starts the next receive, while sending_ records
 * whether a frame is still on its way out. An empty socket_ means that the connection is not open
 * yet or is over.
 */
#include "core/net/winhttp/clients.h"
#include "core/net/winhttp/request.h"

namespace mirel {
namespace {

class WinHttpSocket final : public WebSocket {
 public:
  WinHttpSocket(Runtime& runtime, const ParentHandle& session, const std::string& url,
                std::function<void(SocketEvent)> on_event)
      : runtime_(runtime), on_event_(std::move(on_event)) {
    handshake_.emplace(runtime, session, HttpRequest{url}, OpeningRequest::Upgrade, listener());
  }

  ~WinHttpSocket() override { close(); }

  void send(std::string text) override {
    // Before the upgrade and after the end the text is dropped, and no Sent event follows.
    if (!socket_) return;
    // WinHTTP allows one outstanding send per socket and nothing here queues frames, so a caller
    // has to wait for Sent before sending again.
    sending_ = true;
    const auto frame = socket_->keep_for_writing(std::move(text));
    socket_->started(WinHttpWebSocketSend(
        socket_->get(), WINHTTP_WEB_SOCKET_UTF8_MESSAGE_BUFFER_TYPE, frame.data(), frame.size()));
  }

 private:
  AsyncHandle::Listener listener() { return std::bind_front(&WinHttpSocket::on_completion, this); }

  void on_completion(const Completion& completion) {
    switch (completion.status) {
      case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE: return upgrade();
      case WINHTTP_CALLBACK_STATUS_READ_COMPLETE: return take(completion);
      case WINHTTP_CALLBACK_STATUS_WRITE_COMPLETE:
        sending_ = false;
        return on_event_({SocketEvent::Sent});
      case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
        return fail(describe_winhttp_error(completion.error));
    }
  }

  void upgrade() {
    if (const unsigned status = handshake_->status_code(); status != HTTP_STATUS_SWITCH_PROTOCOLS) {
      return fail(fmt::format("The handshake was refused with HTTP {}", status));
    }
    const AsyncHandle& request = handshake_->handle();
    const HINTERNET socket = WinHttpWebSocketCompleteUpgrade(request.get(), 0);
    if (!socket) return fail(describe_winhttp_error(GetLastError()));
    // `request` refers into handshake_, so its handle and parent are used before the reset below.
    socket_.emplace(runtime_, AsyncHandle::Socket, socket, request.parent(), listener());
    handshake_.reset();
    // Started before the event, so that the callback is the last step and no member is needed
    // after it.
    receive();
    on_event_({SocketEvent::Opened});
  }

  void receive() {
    const auto buffer = socket_->read_buffer();
    // These two are not optional, although their values come with the completion instead.
    DWORD bytes = 0;
    WINHTTP_WEB_SOCKET_BUFFER_TYPE part{};
    socket_->started(
        WinHttpWebSocketReceive(socket_->get(), buffer.data(), buffer.size(), &bytes, &part));
  }

  void take(const Completion& read) {
    if (read.part == WINHTTP_WEB_SOCKET_CLOSE_BUFFER_TYPE) {
      close();
      return on_event_({SocketEvent::Closed});
    }
    // Counts the pieces gathered so far, so the limit holds for a whole message and not just for
    // one read.
    if (message_.size() + read.bytes > kLargestMessageBytes) {
      return fail("The message is too large");
    }
    message_.append(socket_->read_buffer().data(), read.bytes);
    // The piece has been copied out of the read buffer by now, so the buffer can be filled again.
    receive();
    // A fragment matches neither branch and stays in message_. The last piece carries a message
    // type, so pieces of 3 and 4 bytes give one event with 7 bytes. The exchange leaves message_
    // empty for the next message.
    if (read.part == WINHTTP_WEB_SOCKET_UTF8_MESSAGE_BUFFER_TYPE) {
      on_event_({SocketEvent::Text, std::exchange(message_, {})});
    } else if (read.part == WINHTTP_WEB_SOCKET_BINARY_MESSAGE_BUFFER_TYPE) {
      on_event_({SocketEvent::Binary, std::exchange(message_, {})});
    }
  }

  void close() {
    // Behind a frame that is stuck, the close frame would keep the connection for ever.
    if (socket_ && !sending_) socket_->say_goodbye();
    socket_.reset();
  }

  // Serves both stages, as resetting an empty optional does nothing.
  void fail(std::string description) {
    handshake_.reset();
    socket_.reset();
    on_event_({SocketEvent::Failed, std::move(description)});
  }

  Runtime& runtime_;
  std::function<void(SocketEvent)> on_event_;
  std::optional<OpeningRequest> handshake_;
  std::optional<AsyncHandle> socket_;
  std::string message_;
  bool sending_ = false;
};

}  // namespace

std::unique_ptr<WebSocket> open_winhttp_socket(Runtime& runtime, const ParentHandle& session,
                                               const std::string& url,
                                               std::function<void(SocketEvent)> on_event) {
  return std::make_unique<WinHttpSocket>(runtime, session, url, std::move(on_event));
}

}  // namespace mirel

/*
 * Provides a Network on one asynchronous WinHTTP session. The session opens together with the
 * WinHttpNetwork object, and each socket or request is then started with that session and the same
 * runtime.
 */
#include "core/net/winhttp/clients.h"

namespace mirel {
namespace {

constexpr int kNoTimeOut = 0;

// Null on failure, which every request then reports.
ParentHandle open_session() {
  const HINTERNET session =
      WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                  WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
  if (!session) return nullptr;
  // Zero tells WinHTTP to wait without limit, here for resolving, connecting, sending and
  // receiving alike.
  WinHttpSetTimeouts(session, kNoTimeOut, kNoTimeOut, kNoTimeOut, kNoTimeOut);
  return {session, WinHttpCloseHandle};
}

class WinHttpNetwork final : public Network {
 public:
  explicit WinHttpNetwork(Runtime& runtime) : runtime_(runtime) {}

  std::unique_ptr<WebSocket> open_socket(const std::string& url,
                                         std::function<void(SocketEvent)> on_event) override {
    return open_winhttp_socket(runtime_, session_, url, std::move(on_event));
  }

  std::unique_ptr<HttpExchange> request(
      HttpRequest request, std::function<void(Result<HttpResponse>)> on_done) override {
    return start_winhttp_request(runtime_, session_, std::move(request), std::move(on_done));
  }

 private:
  // Held by reference, so the runtime must outlive this object.
  Runtime& runtime_;
  // Opened once, at construction; a failed opening is not tried again later.
  const ParentHandle session_ = open_session();
};

}  // namespace

std::unique_ptr<Network> make_system_network(Runtime& runtime) {
  return std::make_unique<WinHttpNetwork>(runtime);
}

}  // namespace mirel

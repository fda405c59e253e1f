/*
 * Binds the socket and request clients to a single TLS context. Constructing the network starts
 * loading the trusted certificates at once, and each client is given a share of that context, so a
 * connection under way keeps it alive after the network is gone.
 */
#include "core/net/beast/clients.h"
#include "core/net/beast/tls.h"

namespace mirel {
namespace {

class BeastNetwork final : public Network {
 public:
  explicit BeastNetwork(Runtime& runtime) : context_(TlsContext::start_loading(runtime)) {}

  std::unique_ptr<WebSocket> open_socket(const std::string& url,
                                         std::function<void(SocketEvent)> on_event) override {
    return open_beast_socket(context_, url, std::move(on_event));
  }

  std::unique_ptr<HttpExchange> request(
      HttpRequest request, std::function<void(Result<HttpResponse>)> on_done) override {
    return start_beast_request(context_, std::move(request), std::move(on_done));
  }

 private:
  std::shared_ptr<TlsContext> context_;
};

}  // namespace

std::unique_ptr<Network> make_system_network(Runtime& runtime) {
  return std::make_unique<BeastNetwork>(runtime);
}

}  // namespace mirel

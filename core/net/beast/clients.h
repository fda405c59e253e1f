// The two halves of the network, compiled apart because each is slow to build.
#pragma once

#include "core/net/network.h"

namespace mirel {

class TlsContext;

std::unique_ptr<WebSocket> open_beast_socket(std::shared_ptr<TlsContext> context,
                                             const std::string& url,
                                             std::function<void(SocketEvent)> on_event);

std::unique_ptr<HttpExchange> start_beast_request(
    std::shared_ptr<TlsContext> context, HttpRequest request,
    std::function<void(Result<HttpResponse>)> on_done);

}  // namespace mirel

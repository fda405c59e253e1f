// The two halves of the network.
#pragma once

#include "core/net/network.h"
#include "core/net/winhttp/handle.h"

namespace mirel {

// Copying `session` takes a share in its ownership, so a socket that keeps such a copy holds the
// session open even after the caller has dropped its own.
std::unique_ptr<WebSocket> open_winhttp_socket(Runtime& runtime, const ParentHandle& session,
                                               const std::string& url,
                                               std::function<void(SocketEvent)> on_event);

std::unique_ptr<HttpExchange> start_winhttp_request(
    Runtime& runtime, const ParentHandle& session, HttpRequest request,
    std::function<void(Result<HttpResponse>)> on_done);

}  // namespace mirel

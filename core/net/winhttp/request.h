#pragma once

#include <optional>
#include <string>

#include "core/net/network.h"
#include "core/net/winhttp/handle.h"

namespace mirel {

// A request from its start to the headers of its response, which is the same for a plain exchange
// and for a socket's handshake. For the runtime thread.
class OpeningRequest {
 public:
  enum Purpose { Exchange, Upgrade };

  // `listener` hears of the headers or of a failure, and then of the operations it starts itself.
  OpeningRequest(Runtime& runtime, const ParentHandle& session, HttpRequest request,
                 Purpose purpose, AsyncHandle::Listener listener);

  AsyncHandle& handle() { return *handle_; }
  // Once the headers have arrived.
  unsigned status_code() const;

 private:
  DWORD send(std::optional<std::string> json_body, Purpose purpose);

  std::optional<AsyncHandle> handle_;
};

}  // namespace mirel

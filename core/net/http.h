#pragma once

#include "core/base/runtime.h"
#include "core/net/network.h"

namespace mirel {

// One whole request, given up after `timeout`. A response of any status is a success, even when
// time ran out before its body came; that is then empty. Bytes that are not UTF-8 become U+FFFD.
Task<Result<HttpResponse>> fetch(Runtime& runtime, Network& network, const HttpRequest& request,
                                 Duration timeout);

inline bool is_success(const HttpResponse& response) { return response.status / 100 == 2; }

}  // namespace mirel

#pragma once

#include <string>
#include <string_view>

namespace mirel {

// The pieces of `scheme://host[:port]/path?query`, for a scheme that runs over TLS.
struct UrlParts {
  std::string authority;  // host and port as the address has them
  std::string host;
  std::string port;
  std::string target;  // path and query
};

UrlParts split_url(std::string_view url);

}  // namespace mirel

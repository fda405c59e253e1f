/*
 * Splits an address at its delimiters without validating the pieces.
 */
#include "core/net/url.h"

namespace mirel {
namespace {

constexpr std::string_view kSchemeEnd = "://";
constexpr std::string_view kTlsPort = "443";

}  // namespace

UrlParts split_url(std::string_view url) {
  if (url.contains(kSchemeEnd)) url.remove_prefix(url.find(kSchemeEnd) + kSchemeEnd.size());
  const std::string_view authority = url.substr(0, url.find('/'));
  const std::string_view target = url.substr(authority.size());
  const std::size_t colon = authority.find(':');
  return {.authority = std::string(authority),
          .host = std::string(authority.substr(0, colon)),
          .port = std::string(colon == authority.npos ? kTlsPort : authority.substr(colon + 1)),
          .target = std::string(target.empty() ? "/" : target)};
}

}  // namespace mirel

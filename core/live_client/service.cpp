/*
 * Builds the addresses for the streaming socket, the key probe and the one-off generate request,
 * each with the key in its query.
 */
#include "core/live_client/service.h"

#include <fmt/core.h>

#include "core/base/text.h"
#include "core/key_pool/api_key.h"

namespace mirel {
namespace {

constexpr std::string_view kSocketPath =
    "/ws/google.ai.generativelanguage.v1beta.GenerativeService.BidiGenerateContent";

// Trimmed and encoded, so that a stray line end or an `&` in the key can't break the query:
// "k&1\n" gives "?key=k%261".
std::string key_query(std::string_view key) { return "?key=" + percent_encode(trim(key)); }

}  // namespace

std::string live_socket_url(std::string_view host, std::string_view key) {
  return fmt::format("wss://{}{}{}", host, kSocketPath, key_query(key));
}

std::string key_probe_url(std::string_view host, std::string_view key) {
  return fmt::format("https://{}/v1beta/models/{}{}", host, kLiveModel, key_query(key));
}

std::string hydrogen_generate_url(std::string_view host, std::string_view key) {
  return fmt::format("https://{}/v1beta/models/{}:generateContent{}", host, kHydrogenModel,
                     key_query(key));
}

}  // namespace mirel

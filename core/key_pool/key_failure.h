// What a failure says about the key that was used.
#pragma once

#include <string>
#include <string_view>

#include "core/base/json_form.h"

namespace mirel {

// Only `InvalidAuth` retires a key; after the others it rests for a while.
enum class KeyFailureKind { RateLimited, Transient, InvalidAuth };

// For any description of a failure: the network's, the service's or this program's own.
KeyFailureKind classify_error_text(std::string_view text);
// For a response that is not a success.
KeyFailureKind classify_http_status(unsigned status, std::string_view body);

// The start of a response body, short enough for a notice.
std::string_view body_excerpt(std::string_view body);
// The message of the service's JSON error, or else an excerpt of the body.
std::string extract_api_error_message(std::string_view body);

constexpr auto json_form(Of<KeyFailureKind>) {
  using enum KeyFailureKind;
  return names<KeyFailureKind>(
      {{"rate_limited", RateLimited}, {"transient", Transient}, {"invalid_auth", InvalidAuth}});
}

}  // namespace mirel

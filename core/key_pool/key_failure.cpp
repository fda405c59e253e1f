/*
 * Sorts failures into those that condemn a key, those that mean a limit was hit, and the rest, and
 * extracts a short message from an error body. Free text is searched for status numbers and known
 * phrases, while an HTTP response is judged mainly by its status. Whatever is not recognised
 * counts as transient, so an unclear error does not retire a key.
 */
#include "core/key_pool/key_failure.h"

#include <algorithm>

#include "core/base/json_document.h"
#include "core/base/text.h"

namespace mirel {
namespace {

constexpr std::size_t kExcerptCharacters = 180;

bool contains_any(std::string_view text, std::initializer_list<std::string_view> markers) {
  return std::ranges::any_of(markers, [&](auto marker) { return text.contains(marker); });
}

// The digits must be a number of their own: "read 4031 bytes" must not retire a good key.
bool names_status(std::string_view text, std::string_view status) {
  // The search goes on after a rejected match, so "read 4031 bytes, status 403" still names 403.
  for (auto at = text.find(status); at != text.npos; at = text.find(status, at + 1)) {
    const std::size_t end = at + status.size();
    const bool digit_before = at > 0 && is_ascii_digit(text[at - 1]);
    const bool digit_after = end < text.size() && is_ascii_digit(text[end]);
    if (!digit_before && !digit_after) return true;
  }
  return false;
}

}  // namespace

KeyFailureKind classify_error_text(std::string_view text) {
  const std::string lower = unicode_lower(text);
  // The text is lower-cased, so the markers must be written in lower case. Authentication is
  // tested before quota: a message with both "403" and "quota" counts as invalid.
  if (names_status(lower, "401") || names_status(lower, "403") ||
      contains_any(lower, {"api_key_invalid", "api key not valid", "permission_denied",
                           "unauthenticated"})) {
    return KeyFailureKind::InvalidAuth;
  }
  if (names_status(lower, "429") ||
      contains_any(lower, {"resource_exhausted", "quota", "rate limit"})) {
    return KeyFailureKind::RateLimited;
  }
  return KeyFailureKind::Transient;
}

KeyFailureKind classify_http_status(unsigned status, std::string_view body) {
  // A 400 can also be the fault of the request itself, so it counts against the key only when the
  // body says so. This comparison is case-sensitive.
  const bool blames_key =
      status == 400 && contains_any(body, {"API_KEY_INVALID", "API key not valid"});
  if (status == 401 || status == 403 || blames_key) return KeyFailureKind::InvalidAuth;
  return status == 429 ? KeyFailureKind::RateLimited : KeyFailureKind::Transient;
}

std::string_view body_excerpt(std::string_view body) {
  return first_characters(body, kExcerptCharacters);
}

std::string extract_api_error_message(std::string_view body) {
  const auto document = JsonDocument::parse(body);
  const auto message = document ? document->root().find_path({"error", "message"}) : std::nullopt;
  // A body that is not JSON, a missing message and a message that is not a string all end in the
  // excerpt.
  return std::string(message.and_then(&JsonValue::string).value_or(body_excerpt(body)));
}

}  // namespace mirel

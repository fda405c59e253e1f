/*
 * Treats an API key as text: masks it for display, masks it inside other text, names its format
 * and encodes it for a URL. Masking inside text relies on the encoder, since a key may be quoted
 * either as it is or as it stands in a URL.
 */
#include "core/key_pool/api_key.h"

#include <fmt/core.h>

#include "core/base/text.h"

namespace mirel {
namespace {

constexpr std::size_t kLeadingCharactersShown = 6;
constexpr std::size_t kTrailingCharactersShown = 4;

bool is_unreserved(char c) {
  return is_ascii_letter(c) || is_ascii_digit(c) || std::string_view("-._~").contains(c);
}

}  // namespace

std::string mask_key(std::string_view key) {
  key = trim(key);
  if (key.empty()) return {};
  // With 10 characters or fewer, the two visible ends would together show the whole key.
  if (count_characters(key) <= kLeadingCharactersShown + kTrailingCharactersShown) {
    return "••••••••";
  }
  return fmt::format("{}••••{}", first_characters(key, kLeadingCharactersShown),
                     last_characters(key, kTrailingCharactersShown));
}

std::string mask_key_in(std::string_view text, std::string_view key) {
  key = trim(key);
  const std::string mask = mask_key(key);
  return replace_all(replace_all(text, percent_encode(key), mask), key, mask);
}

std::string_view key_format(std::string_view key) {
  key = trim(key);
  if (key.empty()) return "Empty";
  if (key.starts_with("AQ.")) return "AI Studio (AQ.)";
  if (key.starts_with("AIza")) return "AI Studio (AIza)";
  return "Custom Key";
}

std::string percent_encode(std::string_view text) {
  std::string encoded;
  for (const char c : text) {
    if (is_unreserved(c)) {
      encoded += c;
    } else {
      // A char may be signed, and a byte above 127 would then print as a negative number. The cast
      // makes the two bytes of "é" come out as %C3%A9.
      encoded += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    }
  }
  return encoded;
}

}  // namespace mirel

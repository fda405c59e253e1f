#include "core/base/text.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <span>

namespace mirel {
namespace {

struct CodeRange {
  char32_t first;
  char32_t last;
};

struct LowerCase {
  char32_t from;
  char32_t to;
  char32_t then = 0;
};

struct UpperCase {
  char32_t from;
  char32_t to;
};

#include "unicode_tables.inc"

bool contains(std::span<const CodeRange> ranges, char32_t character) {
  const auto range = std::ranges::lower_bound(ranges, character, {}, &CodeRange::last);
  return range != ranges.end() && range->first <= character;
}

bool is_continuation(char byte) { return (byte & 0xC0) == 0x80; }

// Takes a whole valid sequence, or else one byte.
std::optional<char32_t> take_sequence(std::string_view& text) {
  constexpr char32_t kSmallestOfLength[]{0, 0, 0x80, 0x800, 0x10000};
  const std::string_view start = text;
  const auto lead = static_cast<unsigned char>(text.front());
  text.remove_prefix(1);
  if (lead < 0x80) return lead;

  const std::size_t length = std::countl_one(lead);
  if (length < 2 || length > 4 || start.size() < length) return std::nullopt;
  char32_t character = lead & (0x7F >> length);
  for (const char byte : start.substr(1, length - 1)) {
    if (!is_continuation(byte)) return std::nullopt;
    character = character << 6 | (byte & 0x3F);
  }
  const bool is_surrogate = character >= 0xD800 && character <= 0xDFFF;
  if (character < kSmallestOfLength[length] || character > 0x10FFFF || is_surrogate) {
    return std::nullopt;
  }
  text = start.substr(length);
  return character;
}

char lower_letter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

char32_t unit_upper(char32_t character) {
  const auto* mapping = std::ranges::lower_bound(kUnitUpperCase, character, {}, &UpperCase::from);
  const bool maps = mapping != std::end(kUnitUpperCase) && mapping->from == character;
  return maps ? mapping->to : character;
}

}  // namespace

char32_t take_character(std::string_view& text) {
  return take_sequence(text).value_or(kReplacementCharacter);
}

char32_t take_last_character(std::string_view& text) {
  std::size_t start = text.size() - 1;
  while (start > 0 && text.size() - start < 4 && is_continuation(text[start])) --start;
  std::string_view tail = text.substr(start);
  const auto character = take_sequence(tail);
  const bool whole = character && tail.empty();
  text = text.substr(0, whole ? start : text.size() - 1);
  return whole ? *character : kReplacementCharacter;
}

void append_character(std::string& text, char32_t character) {
  constexpr unsigned kLeadBits[]{0x00, 0xC0, 0xE0, 0xF0};
  const int following = (character >= 0x80) + (character >= 0x800) + (character >= 0x10000);
  text += static_cast<char>(kLeadBits[following] | character >> 6 * following);
  for (int i = following - 1; i >= 0; --i) {
    text += static_cast<char>(0x80 | (character >> 6 * i & 0x3F));
  }
}

bool is_valid_utf8(std::string_view text) {
  while (!text.empty()) {
    if (static_cast<unsigned char>(text.front()) < 0x80) {
      text.remove_prefix(1);
    } else if (!take_sequence(text)) {
      return false;
    }
  }
  return true;
}

std::string to_valid_utf8(std::string_view bytes) {
  std::string text;
  while (!bytes.empty()) append_character(text, take_character(bytes));
  return text;
}

std::size_t count_characters(std::string_view text) {
  std::size_t count = 0;
  for (; !text.empty(); ++count) take_character(text);
  return count;
}

std::string_view first_characters(std::string_view text, std::size_t count) {
  std::string_view rest = text;
  for (; count > 0 && !rest.empty(); --count) take_character(rest);
  return text.substr(0, text.size() - rest.size());
}

std::string_view last_characters(std::string_view text, std::size_t count) {
  std::string_view rest = text;
  for (; count > 0 && !rest.empty(); --count) take_last_character(rest);
  return text.substr(rest.size());
}

std::string_view first_bytes(std::string_view text, std::size_t count) {
  while (count > 0 && count < text.size() && is_continuation(text[count])) --count;
  return text.substr(0, count);
}

std::string_view common_prefix(std::string_view a, std::string_view b) {
  return first_bytes(a, std::ranges::mismatch(a, b).in1 - a.begin());
}

bool is_white_space(char32_t character) { return contains(kWhiteSpace, character); }

bool is_alphanumeric(char32_t character) { return contains(kAlphanumeric, character); }

std::string_view trim_start(std::string_view text) {
  for (auto rest = text; !rest.empty() && is_white_space(take_character(rest));) text = rest;
  return text;
}

std::string_view trim_end(std::string_view text) {
  for (auto rest = text; !rest.empty() && is_white_space(take_last_character(rest));) text = rest;
  return text;
}

std::string_view trim(std::string_view text) { return trim_end(trim_start(text)); }

std::size_t count_words(std::string_view text) {
  std::size_t words = 0;
  for (bool in_word = false; !text.empty();) {
    const bool was_in_word = in_word;
    in_word = !is_white_space(take_character(text));
    words += in_word && !was_in_word;
  }
  return words;
}

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), lower_letter);
  return lower;
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, lower_letter, lower_letter);
}

std::string unicode_lower(std::string_view text) {
  std::string lower;
  while (!text.empty()) {
    const char32_t character = take_character(text);
    const auto* mapping = std::ranges::lower_bound(kLowerCase, character, {}, &LowerCase::from);
    const bool maps = mapping != std::end(kLowerCase) && mapping->from == character;
    append_character(lower, maps ? mapping->to : character);
    if (maps && mapping->then) append_character(lower, mapping->then);
  }
  return lower;
}

bool equals_as_windows_file_names(std::string_view a, std::string_view b) {
  while (!a.empty() && !b.empty()) {
    if (unit_upper(take_character(a)) != unit_upper(take_character(b))) return false;
  }
  return a.empty() && b.empty();
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string replaced;
  for (std::size_t at; !from.empty() && (at = text.find(from)) != text.npos;) {
    replaced.append(text.substr(0, at)).append(to);
    text.remove_prefix(at + from.size());
  }
  return replaced.append(text);
}

}  // namespace mirel

// UTF-8 text. A "character" is a Unicode scalar value; a byte that is not part of a valid sequence
// reads as one U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace mirel {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Removes the first character from `text`, which must not be empty, and returns it.
char32_t take_character(std::string_view& text);
// The same for the last character.
char32_t take_last_character(std::string_view& text);
void append_character(std::string& text, char32_t character);

bool is_valid_utf8(std::string_view text);
std::string to_valid_utf8(std::string_view bytes);
std::size_t count_characters(std::string_view text);
std::string_view first_characters(std::string_view text, std::size_t count);
std::string_view last_characters(std::string_view text, std::size_t count);
// At most `count` bytes, ending between two characters.
std::string_view first_bytes(std::string_view text, std::size_t count);
// The longest start that both texts share, ending between two characters.
std::string_view common_prefix(std::string_view a, std::string_view b);

constexpr bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_white_space(char32_t character);
// Letters, the vowel signs that belong to them, and numbers of any script.
bool is_alphanumeric(char32_t character);

std::string_view trim_start(std::string_view text);
std::string_view trim_end(std::string_view text);
std::string_view trim(std::string_view text);
inline bool is_blank(std::string_view text) { return trim(text).empty(); }
std::size_t count_words(std::string_view text);

// Folds A to Z only.
std::string ascii_lower(std::string_view text);
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);
// Folds every character by itself with the full Unicode mapping, which can lengthen the text.
std::string unicode_lower(std::string_view text);
// Whether Windows takes the two for the name of one file. It compares the simple upper case of each
// character of the Basic Multilingual Plane, so "É" and "é" are one name, and "ß" and "SS" two.
bool equals_as_windows_file_names(std::string_view a, std::string_view b);

std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

}  // namespace mirel

#include "core/base/json_writer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/base/text.h"

namespace mirel {
namespace {

constexpr std::size_t kIndentWidth = 2;

bool is_plain_ascii(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
}

void append_escaped(std::string& text, char32_t character) {
  switch (character) {
    case '"': text += "\\\""; break;
    case '\\': text += "\\\\"; break;
    case '\b': text += "\\b"; break;
    case '\t': text += "\\t"; break;
    case '\n': text += "\\n"; break;
    case '\f': text += "\\f"; break;
    case '\r': text += "\\r"; break;
    default:
      if (character < 0x20) {
        text += fmt::format("\\u{:04x}", static_cast<unsigned>(character));
      } else {
        append_character(text, character);
      }
  }
}

std::string format_real(std::floating_point auto value) {
  if (!std::isfinite(value)) return "null";
  std::string text = fmt::format("{}", value);
  if (text.find_first_of(".e") == text.npos) text += ".0";
  return text;
}

}  // namespace

void JsonWriter::key(std::string_view name) {
  string(name);
  text_ += style_ == Pretty ? ": " : ":";
  follows_key_ = true;
}

void JsonWriter::string(std::string_view text) {
  begin_value();
  text_ += '"';
  while (!text.empty()) {
    const std::size_t plain =
        std::ranges::find_if_not(text, [](char c) { return is_plain_ascii(c); }) - text.begin();
    text_ += text.substr(0, plain);
    text.remove_prefix(plain);
    if (!text.empty()) append_escaped(text_, take_character(text));
  }
  text_ += '"';
}

void JsonWriter::number(std::uint64_t value) { raw(fmt::format_int(value).c_str()); }

void JsonWriter::number(std::int64_t value) { raw(fmt::format_int(value).c_str()); }

void JsonWriter::number(float value) { raw(format_real(value)); }

void JsonWriter::number(double value) { raw(format_real(value)); }

void JsonWriter::raw(std::string_view json) {
  begin_value();
  text_ += json;
}

void JsonWriter::open(char bracket) {
  begin_value();
  text_ += bracket;
  ++depth_;
  has_sibling_ = false;
}

void JsonWriter::close(char bracket) {
  --depth_;
  if (has_sibling_) break_line();
  text_ += bracket;
  has_sibling_ = true;
}

void JsonWriter::begin_value() {
  if (!follows_key_ && depth_ > 0) {
    if (has_sibling_) text_ += ',';
    break_line();
  }
  follows_key_ = false;
  has_sibling_ = true;
}

void JsonWriter::break_line() {
  if (style_ == Pretty) text_.append(1, '\n').append(depth_ * kIndentWidth, ' ');
}

}  // namespace mirel

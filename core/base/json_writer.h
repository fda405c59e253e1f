#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mirel {

// Writes JSON straight into a text. Records reach it through `to_json` (records.h).
class JsonWriter {
 public:
  enum Style { Compact, Pretty };

  explicit JsonWriter(Style style = Compact) : style_(style) {}

  void begin_object() { open('{'); }
  void end_object() { close('}'); }
  void begin_array() { open('['); }
  void end_array() { close(']'); }
  void key(std::string_view name);

  // Bytes that are not UTF-8 are written as U+FFFD.
  void string(std::string_view text);
  void number(std::uint64_t value);
  void number(std::int64_t value);
  // The shortest form that reads back as the same value; null when it is not finite.
  void number(float value);
  void number(double value);
  // A value that is JSON already.
  void raw(std::string_view json);

  std::string take() { return std::move(text_); }

 private:
  void open(char bracket);
  void close(char bracket);
  void begin_value();
  void break_line();

  Style style_;
  std::string text_;
  std::size_t depth_ = 0;
  bool has_sibling_ = false;
  bool follows_key_ = false;
};

}  // namespace mirel

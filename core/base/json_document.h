// Parsed JSON. A document is a flat list of tokens, so no depth of nesting can overflow the stack
// and a key that is given twice can still be noticed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"

namespace mirel {

enum class JsonKind : std::uint8_t {
  Null,
  Boolean,
  Unsigned,      // an integer that fits 64 bits without a sign
  OtherInteger,  // a negative or larger one
  Float,         // written with a fraction or an exponent
  String,
  Array,
  Object,
};

class JsonValue;

class JsonDocument {
 public:
  // The error names line and column and never quotes the text, which may hold a secret.
  static Result<JsonDocument> parse(std::string_view text);

  JsonValue root() const;

 private:
  friend class JsonValue;
  class Builder;

  struct Token {
    JsonKind kind;
    std::uint32_t offset;  // in the text, just behind the token
    std::uint32_t extent;  // the tokens that this value takes, its own included
    std::uint32_t length;  // of a string
    union {
      std::uint64_t whole;  // a boolean, an unsigned integer, or where a string starts
      double real;
    };
  };

  std::vector<Token> tokens_;
  std::vector<char> strings_;
};

// A view of one value, valid while its document lives; the document may be moved meanwhile.
class JsonValue {
 public:
  JsonKind kind() const { return token_->kind; }
  std::size_t offset() const { return token_->offset; }

  // Each gives nothing for a value of another kind.
  std::optional<bool> boolean() const;
  std::optional<std::uint64_t> unsigned_integer() const;
  // A negative one is only as exact as a double.
  std::optional<std::int64_t> signed_integer() const;
  std::optional<double> number() const;
  std::optional<std::string_view> string() const;

  // An array's elements, or an object's keys and values in turn.
  std::vector<JsonValue> children() const;
  // An object's member; the last one when the key is repeated.
  std::optional<JsonValue> find(std::string_view key) const;
  // A member of a member, and so on.
  std::optional<JsonValue> find_path(std::initializer_list<std::string_view> keys) const;

 private:
  friend class JsonDocument;
  JsonValue(const JsonDocument::Token* token, const char* strings)
      : token_(token), strings_(strings) {}

  const JsonDocument::Token* token_;
  const char* strings_;
};

// `message`, followed by the line and column of the last of the first `offset` bytes of `text`.
std::string with_position(std::string_view message, std::string_view text, std::size_t offset);

}  // namespace mirel

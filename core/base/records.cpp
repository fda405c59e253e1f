/*
 * Checks parsed JSON values and stores what fits through type-erased targets, noting a mismatch as
 * a text. The header's templates hand over a record as a table of fields, an enum as a list of
 * names and a number as a bit width, so nothing here depends on the caller's types. A step that
 * fails calls `fail`, which sets `fault_`, and returns false or an empty optional; callers must
 * stop there, because a later fault would overwrite the first. Whether `source_` is set also
 * changes how repeated keys are treated and how some faults are worded.
 */
#include "core/base/records.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

namespace mirel::records {
namespace {

// Never the content: a string in the wrong place may be an API key.
std::string_view describe(JsonKind kind) {
  switch (kind) {
    case JsonKind::Null: return "null";
    case JsonKind::Boolean: return "boolean";
    case JsonKind::Unsigned:
    case JsonKind::OtherInteger: return "integer";
    case JsonKind::Float: return "floating point";
    case JsonKind::String: return "string";
    case JsonKind::Array: return "sequence";
    case JsonKind::Object: return "map";
  }
  // The cases above all return, so a `JsonKind` added without a case would end here, which is
  // undefined behaviour.
  std::unreachable();
}

// The separators carry the inner backticks: two names give "`a` or `b`", three give "one of `a`,
// `b`, `c`".
std::string list_names(std::span<const std::string_view> known) {
  if (known.size() <= 2) return fmt::format("`{}`", fmt::join(known, "` or `"));
  return fmt::format("one of `{}`", fmt::join(known, "`, `"));
}

}  // namespace

bool Reader::read_fields(JsonValue value, std::string_view record_name,
                         std::span<const Field> fields) {
  if (value.kind() == JsonKind::Object) return read_by_key(value, fields);
  if (value.kind() == JsonKind::Array) return read_by_position(value, record_name, fields);
  return wrong_kind(value, fmt::format("struct {}", record_name));
}

bool Reader::read_by_key(JsonValue object, std::span<const Field> fields) {
  const auto members = object.children();
  std::vector<bool> seen(fields.size());
  // Children of an object alternate between key and value, hence the step of two.
  for (std::size_t i = 0; i < members.size(); i += 2) {
    const auto field = std::ranges::find(fields, *members[i].string(), &Field::key);
    if (field == fields.end()) continue;
    // `seen` is a `vector<bool>`, so `auto` gives a proxy for the stored bit and the assignment
    // below marks the field itself. With a plain `bool` it would change a copy, and required
    // fields would be reported as missing.
    auto was_seen = seen[field - fields.begin()];
    // A value parsed earlier has settled its repeated keys: the last one counts.
    if (was_seen && source_) {
      return fail(members[i], fmt::format("duplicate field `{}`", field->key));
    }
    was_seen = true;
    if (!field->read(*this, members[i + 1], field->target)) return false;
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].required_in_object && !seen[i]) {
      return fail(object, fmt::format("missing field `{}`", fields[i].key));
    }
  }
  return true;
}

bool Reader::read_by_position(JsonValue array, std::string_view record_name,
                              std::span<const Field> fields) {
  const auto elements = array.children();
  const std::size_t count = elements.size();
  // Goes over the fields, not the elements, so a short array is fine as long as the members it
  // lacks are optional by position. With three required fields and two elements, the first two are
  // read and the third gives "invalid length 2, expected struct … with 3 elements".
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i < count && !fields[i].read(*this, elements[i], fields[i].target)) return false;
    if (i >= count && fields[i].required_in_array) {
      return fail(array,
                  fmt::format("invalid length {}, expected struct {} with {} element{}", count,
                              record_name, fields.size(), fields.size() == 1 ? "" : "s"));
    }
  }
  if (count <= fields.size()) return true;
  // `fields.size()` is the index of the first surplus element, which exists because `count` is
  // larger here.
  if (source_) return fail(elements[fields.size()], "trailing characters");
  return fail(array, fmt::format("invalid length {}, expected fewer elements in array", count));
}

std::optional<std::size_t> Reader::read_name(JsonValue value,
                                             std::span<const std::string_view> known) {
  const auto name = name_in(value);
  if (!name) return std::nullopt;
  // The match is exact, including case. The result is an index into `known`, which `read_enum`
  // uses to find the value.
  const auto found = std::ranges::find(known, *name->string());
  if (found != known.end()) return found - known.begin();
  fail(*name, fmt::format("unknown variant `{}`, expected {}", *name->string(), list_names(known)));
  return std::nullopt;
}

std::optional<JsonValue> Reader::name_in(JsonValue value) {
  if (value.kind() == JsonKind::String) return value;
  const auto children = value.children();
  const bool is_object = value.kind() == JsonKind::Object;
  // Two children mean one key and its value, as in {"Name": null}. Other objects, empty ones
  // included, fall through to the faults below.
  if (is_object && children.size() == 2) {
    if (children[1].kind() == JsonKind::Null) return children[0];
    wrong_kind(children[1], "null");
  } else if (source_) {
    fail(value, "expected value");
  } else if (is_object) {
    fail(value, "invalid value: map, expected map with a single key");
  } else {
    wrong_kind(value, "string or map");
  }
  return std::nullopt;
}

std::optional<std::uint64_t> Reader::read_unsigned(JsonValue value, int bits) {
  const auto number = value.unsigned_integer();
  // `bit_width` is the number of bits the value needs: for `bits` = 8, 255 needs 8 and passes,
  // while 256 needs 9 and fails.
  if (number && std::bit_width(*number) <= static_cast<unsigned>(bits)) return number;
  if (number) {
    fail(value, fmt::format("invalid value: integer `{}`, expected u{}", *number, bits));
  } else if (value.kind() == JsonKind::OtherInteger) {
    // This integer is not available as unsigned, so it is printed from its double without
    // decimals; very large ones may show rounded digits.
    fail(value,
         fmt::format("invalid value: integer `{:.0f}`, expected u{}", *value.number(), bits));
  } else {
    wrong_kind(value, fmt::format("u{}", bits));
  }
  return std::nullopt;
}

std::optional<std::uint64_t> Reader::read_numeric_key(JsonValue key) {
  const std::string_view text = *key.string();
  std::uint64_t number = 0;
  const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
  // `from_chars` takes no sign or leading space and reports empty text or overflow as an error.
  // For "12a" it stops early without one, which only the comparison with the end catches.
  if (error == std::errc() && end == text.end()) return number;
  fail(key, "invalid value: string, expected a decimal number as key");
  return std::nullopt;
}

// Kept finite, because infinity would be written back as null, which cannot be read again.
std::optional<double> Reader::read_real(JsonValue value, double largest) {
  if (const auto number = value.number()) return std::clamp(*number, -largest, largest);
  wrong_kind(value, "a number");
  return std::nullopt;
}

std::optional<UtcTime> Reader::read_time(JsonValue value) {
  const auto text = value.string();
  const auto time = text ? parse_rfc3339(*text) : std::nullopt;
  if (!text) {
    wrong_kind(value, "an RFC 3339 time");
  } else if (!time) {
    fail(value, "invalid value: string, expected an RFC 3339 time");
  }
  return time;
}

bool Reader::wrong_kind(JsonValue value, std::string_view expected) {
  return fail(value,
              fmt::format("invalid type: {}, expected {}", describe(value.kind()), expected));
}

bool Reader::fail(JsonValue where, std::string message) {
  // `message` is moved only in the branch that has no position to add.
  fault_ = source_ ? with_position(message, *source_, where.offset()) : std::move(message);
  return false;
}

}  // namespace mirel::records

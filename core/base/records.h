// Reads and writes any type that has a `json_form` (json_form.h), and the usual types inside it:
// text, booleans, numbers, `UtcTime`, optionals, lists and maps.
//
// A record is read from an object, whose unknown keys are skipped, or from an array of its members
// in order. An enum is read from its name, or from an object that maps the name to null.
#pragma once

#include <concepts>
#include <limits>
#include <map>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <vector>

#include "core/base/files.h"
#include "core/base/json_document.h"
#include "core/base/json_form.h"
#include "core/base/json_writer.h"
#include "core/base/result.h"
#include "core/base/time.h"

namespace mirel {

// A member that is JSON already, and is written as it stands.
struct RawJson {
  // `write` passes this on unchecked and unescaped, so whoever fills it must supply one complete
  // JSON value.
  std::string text;
};

namespace records {

// True when `T` is an instance of the given template. The match is on the exact type: a `const` or
// reference version of an optional does not count.
template <class T, template <class...> class Template>
inline constexpr bool kIsA = false;
template <template <class...> class Template, class... Arguments>
inline constexpr bool kIsA<Template<Arguments...>, Template> = true;

// Calls `visit` for each member description in the order of the form's tuple. That order decides
// both the order of keys written and the position of each member when a record is read from an
// array, so reordering a form changes what arrays mean.
template <class T>
void for_each_member(auto visit) {
  static constexpr auto kForm = json_form(Of<T>{});
  std::apply([&](const auto&... members) { (visit(members), ...); }, kForm.members);
}

// Decides whether an `Omittable` member is left out. An optional holding 0 is not empty, while a
// plain 0, false or "" is. Reading leaves an absent member at the record's own default, so a value
// survives the round trip only if that default equals the member type's `T{}`.
template <class T>
bool is_empty(const T& value) {
  if constexpr (kIsA<T, std::optional>) {
    return !value;
  } else {
    return value == T{};
  }
}

// The order of the branches matters. `bool` is also an unsigned integral type, and strings and
// maps are also ranges, so each must be caught before the more general test. A type that matches
// none is written as a record and needs a `json_form`.
template <class T>
void write(JsonWriter& out, const T& value) {
  if constexpr (std::same_as<T, RawJson>) {
    out.raw(value.text);
  } else if constexpr (std::same_as<T, bool>) {
    out.raw(value ? "true" : "false");
  } else if constexpr (std::convertible_to<T, std::string_view>) {
    out.string(value);
  } else if constexpr (std::unsigned_integral<T>) {
    out.number(std::uint64_t{value});
  } else if constexpr (std::signed_integral<T>) {
    out.number(std::int64_t{value});
  } else if constexpr (std::floating_point<T>) {
    out.number(value);
  } else if constexpr (std::is_enum_v<T>) {
    out.string(name_of(value));
  } else if constexpr (std::same_as<T, UtcTime>) {
    out.string(format_rfc3339(value));
  } else if constexpr (kIsA<T, std::optional>) {
    value ? records::write(out, *value) : out.raw("null");
  } else if constexpr (kIsA<T, std::map>) {
    out.begin_object();
    for (const auto& [key, element] : value) {
      // JSON keys are strings, so a key of 7 becomes "7", which `read_numeric_key` turns back into
      // 7.
      out.key(fmt::format("{}", key));
      records::write(out, element);
    }
    out.end_object();
  } else if constexpr (std::ranges::range<T>) {
    out.begin_array();
    for (const auto& element : value) records::write(out, element);
    out.end_array();
  } else {
    out.begin_object();
    for_each_member<T>([&]<class Member>(const Member& form) {
      if constexpr (Member::presence == Presence::Omittable) {
        // Returns from the lambda only, so this skips one member and the visit goes on with the
        // next.
        if (is_empty(value.*form.pointer)) return;
      }
      out.key(form.key);
      records::write(out, value.*form.pointer);
    });
    out.end_object();
  }
}

// Reads until the first fault. The templates only describe a type to the functions in records.cpp.
class Reader {
 public:
  // With the text that the values were parsed from, a fault names its line and column.
  explicit Reader(std::optional<std::string_view> source) : source_(source) {}

  template <class T>
  Result<T> result_of(JsonValue value) {
    // Value-initialized, so members that the JSON leaves out keep their defaults. A half-filled
    // result is dropped on failure, and `fault_` is moved out with the error.
    T result{};
    if (!read(value, result)) return std::unexpected(std::move(fault_));
    return result;
  }

 private:
  // One member of a record with its type erased: `read` knows the real type behind `target`. The
  // pointer leads into the record being filled, so a table must not outlive the `read_record` call
  // that builds it.
  struct Field {
    std::string_view key;
    bool required_in_object;
    bool required_in_array;
    void* target;
    bool (*read)(Reader&, JsonValue, void* target);
  };

  // Picks the reader by type at compile time. `bool` must come before the unsigned integers, which
  // it also belongs to. Whatever matches no branch is taken for a record.
  template <class T>
  bool read(JsonValue value, T& out) {
    if constexpr (std::same_as<T, AnyJson>) {
      // Any value is accepted, and `out` stays as it was.
      return true;
    } else if constexpr (std::same_as<T, bool>) {
      return assign(out, value.boolean()) || wrong_kind(value, "a boolean");
    } else if constexpr (std::same_as<T, std::string>) {
      return assign(out, value.string()) || wrong_kind(value, "a string");
    } else if constexpr (std::floating_point<T>) {
      return assign(out, read_real(value, std::numeric_limits<T>::max()));
    } else if constexpr (std::unsigned_integral<T>) {
      // `digits` is the width in bits, 8 for `uint8_t` and 64 for `uint64_t`, so the cast in
      // `assign` cannot cut anything off.
      return assign(out, read_unsigned(value, std::numeric_limits<T>::digits));
    } else if constexpr (std::same_as<T, std::int64_t>) {
      return assign(out, value.signed_integer()) || wrong_kind(value, "i64");
    } else if constexpr (std::same_as<T, UtcTime>) {
      return assign(out, read_time(value));
    } else if constexpr (std::is_enum_v<T>) {
      return read_enum(value, out);
    } else if constexpr (kIsA<T, std::optional>) {
      out.reset();
      // Null leaves the optional empty; anything else must be a valid inner value. An optional is
      // therefore never filled with a default to stand for null.
      return value.kind() == JsonKind::Null || read(value, out.emplace());
    } else if constexpr (kIsA<T, std::vector>) {
      return read_list(value, out);
    } else if constexpr (kIsA<T, std::map>) {
      return read_map(value, out);
    } else {
      return read_record(value, out);
    }
  }

  // Leaves `out` untouched when there is no value. It adds no range check of its own, so numbers
  // must already fit `T`. The callers with narrower types ensure that through `read_unsigned` and
  // `read_real`.
  template <class T>
  static bool assign(T& out, const auto& value) {
    if (value) out = static_cast<T>(*value);
    return value.has_value();
  }

  template <class T>
  bool read_enum(JsonValue value, T& out) {
    static constexpr auto kNames = json_form(Of<T>{});
    std::array<std::string_view, kNames.size()> texts;
    // The names keep the order of `kNames`, so the index that `read_name` finds also selects the
    // value.
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = kNames[i].text;
    const auto index = read_name(value, texts);
    if (index) out = kNames[*index].value;
    return index.has_value();
  }

  template <class T>
  bool read_list(JsonValue value, std::vector<T>& out) {
    if (value.kind() != JsonKind::Array) return wrong_kind(value, "a sequence");
    const auto elements = value.children();
    out.clear();
    out.reserve(elements.size());
    for (const JsonValue element : elements) {
      // Each element is read in place, starting from a default one.
      if (!read(element, out.emplace_back())) return false;
    }
    return true;
  }

  // Only maps from numbers are ever read.
  template <class T>
  bool read_map(JsonValue value, std::map<std::uint64_t, T>& out) {
    if (value.kind() != JsonKind::Object) return wrong_kind(value, "a map");
    const auto members = value.children();
    out.clear();
    for (std::size_t i = 0; i < members.size(); i += 2) {
      const auto key = read_numeric_key(members[i]);
      // Assigning `T{}` first makes a repeated key start afresh instead of merging with the
      // earlier element. Keys are compared as numbers, so "7" and "07" are the same entry and the
      // last one counts.
      if (!key || !read(members[i + 1], out[*key] = T{})) return false;
    }
    return true;
  }

  template <class T>
  bool read_record(JsonValue value, T& out) {
    static constexpr auto kForm = json_form(Of<T>{});
    // Sized from the same tuple that `for_each_member` visits, so `field` fills every slot and
    // never runs past the end.
    std::array<Field, std::tuple_size_v<decltype(kForm.members)>> fields;
    auto field = fields.begin();
    for_each_member<T>([&]<class Member>(const Member& form) {
      using Type = typename Member::Type;
      // A required optional yields false for objects and true for arrays: its key may be absent,
      // but in an array its place must be held, by null if need be. A member that is not
      // `Required` may be absent from both.
      constexpr bool kRequired = Member::presence == Presence::Required;
      *field++ = {form.key, kRequired && !kIsA<Type, std::optional>, kRequired,
                  &(out.*form.pointer), [](Reader& reader, JsonValue given, void* target) {
                    return reader.read(given, *static_cast<Type*>(target));
                  }};
    });
    return read_fields(value, kForm.name, fields);
  }

  bool read_fields(JsonValue value, std::string_view record_name, std::span<const Field> fields);
  bool read_by_key(JsonValue object, std::span<const Field> fields);
  bool read_by_position(JsonValue array, std::string_view record_name,
                        std::span<const Field> fields);
  std::optional<std::size_t> read_name(JsonValue value, std::span<const std::string_view> known);
  std::optional<JsonValue> name_in(JsonValue value);
  std::optional<std::uint64_t> read_unsigned(JsonValue value, int bits);
  std::optional<std::uint64_t> read_numeric_key(JsonValue key);
  std::optional<double> read_real(JsonValue value, double largest);
  std::optional<UtcTime> read_time(JsonValue value);

  // Both note the fault and return false.
  bool wrong_kind(JsonValue value, std::string_view expected);
  bool fail(JsonValue where, std::string message);

  // Only a view, so the text must stay alive while the reader is in use.
  std::optional<std::string_view> source_;
  // Meaningful only after a read has returned false.
  std::string fault_;
};

}  // namespace records

template <class T>
std::string to_json(const T& value, JsonWriter::Style style = JsonWriter::Compact) {
  JsonWriter out(style);
  records::write(out, value);
  return out.take();
}

// The error ends with the line and column of the fault.
template <class T>
Result<T> from_json(std::string_view text) {
  const auto document = JsonDocument::parse(text);
  if (!document) return std::unexpected(document.error());
  // The same text is passed to the reader because the offsets of the values refer to it.
  return records::Reader(text).result_of<T>(document->root());
}

// For a value that was parsed earlier; the error has no position.
template <class T>
Result<T> from_json_value(JsonValue value) {
  return records::Reader(std::nullopt).result_of<T>(value);
}

// `T{}` when there is no such file. Fails with `Io` or `Json`.
template <class T>
CoreResult<T> load_json_file(const fs::path& path) {
  if (!path_exists(path)) return T{};
  const auto text = read_text_file(path);
  if (!text) return std::unexpected(text.error());
  auto value = from_json<T>(*text);
  // The reader's text becomes the detail, so `core_error_text` shows it behind "JSON error: ".
  if (!value) return core_failure(CoreError::Json, std::move(value.error()));
  return std::move(*value);
}

template <class T>
CoreResult<> save_json_file(const T& value, const fs::path& path) {
  return replace_file(path, to_json(value, JsonWriter::Pretty));
}

}  // namespace mirel

// How a type says what it looks like in JSON. A record lists its members once and an enum its
// names once, in a `json_form` function beside the type; records.h derives all reading and writing:
//
//   constexpr auto json_form(Of<TextSnippet>) {
//     using T = TextSnippet;
//     return record("TextSnippet", member("trigger", &T::trigger), ...);
//   }
//   constexpr auto json_form(Of<VadMode>) {
//     return names<VadMode>({{"manual", VadMode::Manual}, {"auto", VadMode::Auto}});
//   }
#pragma once

#include <array>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace mirel {

template <class T>
using Of = std::type_identity<T>;

// A member whose presence is all that counts: it is read from any value.
struct AnyJson {};

enum class Presence { Required, Defaulted, Omittable };

template <Presence kPresence, class Record, class T>
struct MemberForm {
  static constexpr Presence presence = kPresence;
  using Type = T;

  std::string_view key;
  T Record::*pointer;
};

// Always written. Must be there when read, unless it is a `std::optional`.
template <class Record, class T>
constexpr auto member(std::string_view key, T Record::*pointer) {
  return MemberForm<Presence::Required, Record, T>{key, pointer};
}

// Always written. Keeps the value it has in `Record{}` when it is left out.
template <class Record, class T>
constexpr auto defaulted(std::string_view key, T Record::*pointer) {
  return MemberForm<Presence::Defaulted, Record, T>{key, pointer};
}

// Like `defaulted`, and not written while it equals `T{}`.
template <class Record, class T>
constexpr auto omittable(std::string_view key, T Record::*pointer) {
  return MemberForm<Presence::Omittable, Record, T>{key, pointer};
}

template <class... Members>
struct RecordForm {
  std::string_view name;  // for error messages
  std::tuple<Members...> members;
};

template <class... Members>
constexpr RecordForm<Members...> record(std::string_view name, Members... members) {
  return {name, {members...}};
}

template <class Enum>
struct EnumName {
  std::string_view text;
  Enum value;
  bool is_written = true;
};

// A name that older files hold: still read, but never written.
template <class Enum>
constexpr EnumName<Enum> former_name(std::string_view text, Enum value) {
  return {text, value, false};
}

template <class Enum, std::size_t kCount>
constexpr auto names(const EnumName<Enum> (&list)[kCount]) {
  return std::to_array(list);
}

template <class Enum>
constexpr std::string_view name_of(Enum value) {
  for (const auto& name : json_form(Of<Enum>{})) {
    if (name.value == value && name.is_written) return name.text;
  }
  return {};
}

}  // namespace mirel

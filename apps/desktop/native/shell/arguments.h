#pragma once

#include <optional>
#include <string_view>

#include "core/base/records.h"
#include "shell/request.h"

namespace mirel {

// One argument of a command. A `std::optional` may be null or left out. The error is the text with
// which to reject the call.
template <class T>
Result<T> read_argument(const Request& request, std::string_view name) {
  const auto invalid = [&](std::string_view detail) {
    return failure("invalid args `{}` for command `{}`: {}", name, request.command(), detail);
  };
  const auto given = request.arguments().find(name);
  if (!given) {
    if constexpr (records::kIsA<T, std::optional>) return T();
    return invalid(fmt::format("command {} missing required key {}", request.command(), name));
  }
  auto value = from_json_value<T>(*given);
  if (!value) return invalid(value.error());
  return value;
}

}  // namespace mirel

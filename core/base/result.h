// Errors are values. The core library fails with a `CoreError`; everything that talks to the
// desktop or to the pages fails with a text that is ready to be shown.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/core.h>

namespace mirel {

template <class T = void>
using Result = std::expected<T, std::string>;

template <class... Args>
std::unexpected<std::string> failure(fmt::format_string<Args...> format, Args&&... args) {
  return std::unexpected(fmt::format(format, std::forward<Args>(args)...));
}

struct CoreError {
  enum Kind {
    NoApiKeys,
    AllKeysUnavailable,
    InvalidApiKey,
    RateLimited,
    WebSocket,
    Http,
    Protocol,
    AudioVault,
    Config,
    Timeout,
    Cancelled,
    Io,
    Json,
  };

  Kind kind;
  std::string detail;

  bool operator==(const CoreError&) const = default;
};

// What the user reads, on the pill or in a notice.
std::string core_error_text(const CoreError& error);

template <class T = void>
using CoreResult = std::expected<T, CoreError>;

inline std::unexpected<CoreError> core_failure(CoreError::Kind kind, std::string detail = {}) {
  return std::unexpected(CoreError{kind, std::move(detail)});
}

// The error of `failed` as a text, behind what was being attempted: "Failed to save: I/O error: …".
template <class T>
std::unexpected<std::string> failure_from(std::string_view attempt, const CoreResult<T>& failed) {
  return failure("{}: {}", attempt, core_error_text(failed.error()));
}

}  // namespace mirel

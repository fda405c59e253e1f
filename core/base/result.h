// Errors are values. The core library fails with a `CoreError`; everything that talks to the
// desktop or to the pages fails with a text that is ready to be shown.
#pragma once

#include <expected>
#include <string>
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

}  // namespace mirel

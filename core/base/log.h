// Log events. The program installs no sink, so that nothing a user dictates can end up in a file;
// tests and debugging sessions install one.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/core.h>

namespace mirel {

enum class LogLevel { Error, Warn, Debug };

struct LogEvent {
  LogLevel level;
  std::string_view target;
  std::string message;
};

// An empty function removes the sink. It is called on the logging thread, one event at a time.
void set_log_sink(std::function<void(const LogEvent&)> sink);

// A module's way into the log: `constexpr Log kLog{"mirel_desktop_lib::injector"};`
struct Log {
  std::string_view target;

  template <class... Args>
  void error(fmt::format_string<Args...> format, Args&&... args) const {
    write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  void warn(fmt::format_string<Args...> format, Args&&... args) const {
    write(LogLevel::Warn, fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  void debug(fmt::format_string<Args...> format, Args&&... args) const {
    write(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
  }

  void write(LogLevel level, std::string message) const;
};

inline constexpr Log kAppLog{"mirel_desktop_lib"};

}  // namespace mirel

// Durations are measured between `Instant`s; what is stored or shown is a `UtcTime`.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mirel {

using namespace std::chrono_literals;

using Duration = std::chrono::nanoseconds;
using Instant = std::chrono::time_point<std::chrono::steady_clock, Duration>;
using UtcTime = std::chrono::sys_time<Duration>;

// The deadline of a wait that has none.
inline constexpr Instant kNever = Instant::max();

// Rounded down; a negative duration counts as 0.
std::uint64_t whole_milliseconds(Duration duration);

// As 2026-12-21T03:50:07.250Z, with the fewest of 0, 3, 6 or 9 fraction digits that are exact.
std::string format_rfc3339(UtcTime time, std::string_view zone = "Z");
// A time beyond the clock's range (1678 to 2261) becomes the nearest one within it.
std::optional<UtcTime> parse_rfc3339(std::string_view text);
// As 2026-12-21.
std::string format_utc_date(UtcTime time);

// Where time comes from, so that tests need not wait for it. Callable from any thread.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual Instant now() const = 0;
  virtual UtcTime utc_now() const = 0;
  // Blocks the calling thread.
  virtual void sleep_for(Duration duration) = 0;
};

}  // namespace mirel

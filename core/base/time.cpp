#include "core/base/time.h"

#include <algorithm>

#include <fmt/core.h>

#include "core/base/text.h"

namespace mirel {
namespace {

namespace chrono = std::chrono;

constexpr chrono::sys_seconds kEarliest = chrono::sys_days{1678y / 1 / 1};
constexpr chrono::sys_seconds kLatest = chrono::sys_days{2261y / 12 / 31};

std::string format_fraction(Duration fraction) {
  if (fraction == 0ns) return "";
  if (fraction % 1ms == 0ns) return fmt::format(".{:03}", fraction / 1ms);
  if (fraction % 1us == 0ns) return fmt::format(".{:06}", fraction / 1us);
  return fmt::format(".{:09}", fraction.count());
}

// In `shape`, a 0 stands for any digit.
bool has_shape(std::string_view text, std::string_view shape) {
  return std::ranges::equal(text, shape, [](char c, char wanted) {
    return wanted == '0' ? is_ascii_digit(c) : c == wanted;
  });
}

int number_at(std::string_view text, std::size_t start, std::size_t length = 2) {
  int number = 0;
  for (const char digit : text.substr(start, length)) number = number * 10 + (digit - '0');
  return number;
}

std::optional<chrono::sys_days> parse_date(std::string_view text) {
  if (!has_shape(text, "0000-00-00")) return std::nullopt;
  const auto date = chrono::year(number_at(text, 0, 4)) / number_at(text, 5) / number_at(text, 8);
  return date.ok() ? std::optional<chrono::sys_days>(date) : std::nullopt;
}

std::optional<chrono::minutes> parse_hours_and_minutes(std::string_view text) {
  if (!has_shape(text, "00:00") || number_at(text, 0) > 23 || number_at(text, 3) > 59) {
    return std::nullopt;
  }
  return number_at(text, 0) * 1h + number_at(text, 3) * 1min;
}

std::optional<chrono::seconds> parse_time_of_day(std::string_view text) {
  const auto minutes = parse_hours_and_minutes(text.substr(0, 5));
  if (!minutes || !has_shape(text.substr(5), ":00") || number_at(text, 6) > 60) return std::nullopt;
  return *minutes + number_at(text, 6) * 1s;
}

Duration take_fraction(std::string_view& text) {
  Duration fraction{};
  if (!has_shape(text.substr(0, 2), ".0")) return fraction;
  text.remove_prefix(1);
  for (Duration unit = 100ms; !text.empty() && is_ascii_digit(text.front()); unit /= 10) {
    fraction += (text.front() - '0') * unit;
    text.remove_prefix(1);
  }
  return fraction;
}

std::optional<chrono::minutes> parse_offset(std::string_view text) {
  if (text == "Z" || text == "z") return 0min;
  if (!text.starts_with('+') && !text.starts_with('-')) return std::nullopt;
  const auto offset = parse_hours_and_minutes(text.substr(1));
  return offset && text.front() == '-' ? -*offset : offset;
}

}  // namespace

std::uint64_t whole_milliseconds(Duration duration) { return std::max(duration, 0ns) / 1ms; }

std::string format_utc_date(UtcTime time) {
  const chrono::year_month_day date = chrono::floor<chrono::days>(time);
  return fmt::format("{:04}-{:02}-{:02}", int(date.year()), unsigned(date.month()),
                     unsigned(date.day()));
}

std::string format_rfc3339(UtcTime time, std::string_view zone) {
  const Duration of_day = time - chrono::floor<chrono::days>(time);
  return fmt::format("{}T{:02}:{:02}:{:02}{}{}", format_utc_date(time), of_day / 1h,
                     of_day % 1h / 1min, of_day % 1min / 1s, format_fraction(of_day % 1s), zone);
}

std::optional<UtcTime> parse_rfc3339(std::string_view text) {
  if (text.size() < 20 || !std::string_view("Tt ").contains(text[10])) return std::nullopt;
  const auto date = parse_date(text.substr(0, 10));
  const auto time_of_day = parse_time_of_day(text.substr(11, 8));
  text.remove_prefix(19);
  const Duration fraction = take_fraction(text);
  const auto offset = parse_offset(text);
  if (!date || !time_of_day || !offset) return std::nullopt;
  return std::clamp(*date + *time_of_day - *offset, kEarliest, kLatest) + fraction;
}

}  // namespace mirel

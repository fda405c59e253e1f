/*
 * Checks writing and reading RFC 3339 times, with kTime as the shared reference that the offset
 * and ordering cases are compared to.
 */
#include "core/base/time.h"

#include <gmock/gmock.h>

namespace mirel {
namespace {

constexpr UtcTime kTime = std::chrono::sys_days{2026y / 12 / 21} + 3h + 50min + 7s;

TEST(Time, IsWrittenWithTheFewestExactFractionDigitsAndReadBack) {
  // The fraction has no digits, or three, six or nine, whichever is the fewest that loses nothing.
  // One millisecond before 1970 counts back into the previous second.
  const std::pair<UtcTime, std::string_view> cases[]{
      {kTime, "2026-12-21T03:50:07Z"},
      {kTime + 500ms, "2026-12-21T03:50:07.500Z"},
      {kTime + 1500us, "2026-12-21T03:50:07.001500Z"},
      {kTime + 123'456'700ns, "2026-12-21T03:50:07.123456700Z"},
      {UtcTime(-1ms), "1969-12-31T23:59:59.999Z"},
  };
  for (const auto& [time, text] : cases) {
    EXPECT_EQ(format_rfc3339(time), text);
    EXPECT_EQ(parse_rfc3339(text), time);
  }
}

TEST(Time, IsReadWithAnyOffsetAndAnyNumberOfFractionDigits) {
  EXPECT_EQ(parse_rfc3339("2026-12-21T09:50:07+06:00"), kTime);
  // 23:20 at four and a half hours behind UTC is 03:50 on the next day.
  EXPECT_EQ(parse_rfc3339("2026-12-20t23:20:07.5-04:30"), kTime + 500ms);
  // Digits beyond nanoseconds are cut off and not rounded: 1.9999ns becomes 1ns.
  EXPECT_EQ(parse_rfc3339("2026-12-21 03:50:07.0000000019999z"), kTime + 1ns);
}

TEST(Time, BeyondTheClocksRangeKeepsItsOrder) {
  // Such far times must still give a value, on the correct side of kTime.
  EXPECT_GT(parse_rfc3339("9999-12-31T23:59:59.999999999Z").value(), kTime);
  EXPECT_LT(parse_rfc3339("0000-01-01T00:00:00+23:59").value(), kTime);
}

TEST(Time, RefusesWhatIsNoTime) {
  for (const char* text : {"", "2026-12-21", "2026-12-21T03:50:07", "2026-02-30T03:50:07Z",
                           "2026-12-21T24:00:00Z", "2026-12-21T03:50:07.Z", "2026-12-21T03:50:07Zx",
                           "2026-12-21T03:50:07+0600", "2026-12-21T03:5x:07Z"}) {
    EXPECT_EQ(parse_rfc3339(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace mirel

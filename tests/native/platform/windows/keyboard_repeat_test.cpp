#include "platform/windows/keyboard_repeat.h"

#include <gmock/gmock.h>

namespace mirel {
namespace {

using std::chrono::milliseconds;

milliseconds ms(Duration duration) { return std::chrono::round<milliseconds>(duration); }

TEST(KeyboardRepeat, TheSettingsStepsBecomeTheWaitsTheyStandFor) {
  struct Case {
    int delay_step;
    DWORD speed_step;
    milliseconds delay;
    milliseconds interval;
  };
  const Case cases[] = {
      {0, 0, 250ms, 400ms},  {1, 31, 500ms, 33ms},   // as Windows comes
      {3, 15, 1000ms, 63ms}, {7, 99, 1000ms, 33ms},  // beyond the ends
      {-1, 0, 250ms, 400ms},
  };
  const FILTERKEYS off{.cbSize = sizeof(FILTERKEYS)};
  for (const auto& [delay_step, speed_step, delay, interval] : cases) {
    const auto repeat = key_repeat_of(off, delay_step, speed_step);
    ASSERT_TRUE(repeat) << delay_step;
    EXPECT_EQ(ms(repeat->delay), delay) << delay_step;
    EXPECT_EQ(ms(repeat->interval), interval) << speed_step;
  }
}

TEST(KeyboardRepeat, FilterKeysThatAreOnSetTheRepeatsOrTurnThemOff) {
  const auto with = [](DWORD flags, DWORD delay_ms, DWORD repeat_ms) {
    return key_repeat_of(FILTERKEYS{.cbSize = sizeof(FILTERKEYS),
                                    .dwFlags = flags,
                                    .iDelayMSec = delay_ms,
                                    .iRepeatMSec = repeat_ms},
                         1, 31);
  };
  const auto slow = with(FKF_FILTERKEYSON, 2000, 1000);
  ASSERT_TRUE(slow);
  EXPECT_EQ(ms(slow->delay), 2000ms);
  EXPECT_EQ(ms(slow->interval), 1000ms);
  EXPECT_FALSE(with(FKF_FILTERKEYSON, 0, 0));
  EXPECT_FALSE(with(FKF_FILTERKEYSON, 1000, 0));
  EXPECT_EQ(ms(with(FKF_AVAILABLE, 2000, 1000)->delay), 500ms) << "available, but off";
}

TEST(KeyboardRepeat, TheSystemsSettingsCanBeRead) {
  const auto repeat = system_key_repeat();
  ASSERT_TRUE(repeat);
  EXPECT_GE(repeat->delay, 250ms);
  EXPECT_GT(repeat->interval, 0ms);
}

}  // namespace
}  // namespace mirel

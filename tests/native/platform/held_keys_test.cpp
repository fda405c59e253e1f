#include "platform/held_keys.h"

#include <gmock/gmock.h>

namespace mirel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum KeyKind;

constexpr HeldKeys::Code kCtrl = 0xA2;
constexpr HeldKeys::Code kShift = 0xA0;
constexpr HeldKeys::Code kEscape = 0x1B;
constexpr auto kRepeatInterval = 33ms;
constexpr Instant kStart{};

bool all_up(HeldKeys::Code) { return false; }

bool all_down(HeldKeys::Code) { return true; }

TEST(HeldKeys, AKeyThatIsUpIsFoundUpWhateverRepeatsCame) {
  for (const bool looked_after_the_repeats : {false, true}) {
    HeldKeys held;
    Instant now = kStart;
    held.note_press(kCtrl, KeyToken{LeftCtrl}, true, now);
    EXPECT_THAT(held.take_released(all_down, now + 10ms), IsEmpty());
    for (int repeat = 0; repeat < 30; ++repeat) {
      now += kRepeatInterval;
      held.note_press(kCtrl, KeyToken{LeftCtrl}, true, now);
    }
    if (looked_after_the_repeats) {
      EXPECT_THAT(held.take_released(all_down, now + 1ms), IsEmpty());
    }

    // Once the system has been seen to have the key down, there is nothing to wait for.
    const Instant look = now + (looked_after_the_repeats ? 2ms : HeldKeys::kLongestNotingDelay);
    EXPECT_THAT(held.take_released(all_up, look), ElementsAre(KeyToken{LeftCtrl}))
        << looked_after_the_repeats;
    EXPECT_TRUE(held.empty());
  }
}

TEST(HeldKeys, APressThatTheSystemHasYetToNoteIsNoRelease) {
  HeldKeys held;
  held.note_press(kCtrl, KeyToken{LeftCtrl}, true, kStart);
  EXPECT_THAT(held.take_released(all_up, kStart + 1ms), IsEmpty());
  EXPECT_THAT(held.take_released(all_up, kStart + HeldKeys::kLongestNotingDelay - 1ms), IsEmpty());
  // A tap whose release the hook missed.
  EXPECT_THAT(held.take_released(all_up, kStart + HeldKeys::kLongestNotingDelay),
              ElementsAre(KeyToken{LeftCtrl}));

  // Pressed again after a release that the hook missed, the key looks up until the press is noted,
  // although the system had it down before.
  const Instant later = kStart + 10s;
  held.note_press(kCtrl, KeyToken{LeftCtrl}, true, later);
  EXPECT_THAT(held.take_released(all_down, later + 1ms), IsEmpty());
  held.note_press(kCtrl, KeyToken{LeftCtrl}, true, later + 2ms);
  EXPECT_THAT(held.take_released(all_up, later + 3ms), IsEmpty());
  EXPECT_FALSE(held.empty());
}

TEST(HeldKeys, AMissedReleaseIsFoundOnceAndAHeardOneNever) {
  HeldKeys held;
  held.note_press(kCtrl, KeyToken{LeftCtrl}, true, kStart);
  held.note_press(kShift, KeyToken{LeftShift}, true, kStart);
  held.note_press(kEscape, KeyToken{Escape}, true, kStart);
  held.note_release(kEscape);
  const Instant noted = kStart + HeldKeys::kLongestNotingDelay;
  EXPECT_THAT(held.take_released(all_down, noted), IsEmpty());

  EXPECT_THAT(held.take_released([](HeldKeys::Code code) { return code == kShift; }, noted),
              ElementsAre(KeyToken{LeftCtrl}));
  EXPECT_THAT(held.take_released(all_up, noted), ElementsAre(KeyToken{LeftShift}));
  EXPECT_THAT(held.take_released(all_up, noted), IsEmpty());
  EXPECT_TRUE(held.empty());
}

TEST(HeldKeys, AKeyThatOnlyTheSystemTakesForUpStaysHeld) {
  const Instant noted = kStart + HeldKeys::kLongestNotingDelay;
  HeldKeys held;
  held.note_press(0xA5, KeyToken{RightAlt}, false, kStart);
  EXPECT_THAT(held.take_released(all_up, noted), IsEmpty()) << "swallowed";

  held.note_press(kCtrl, KeyToken{LeftCtrl}, true, kStart);
  held.note_synthetic_release();
  EXPECT_THAT(held.take_released(all_up, noted), IsEmpty()) << "lifted for live typing";

  // A repeat that reaches the system makes the key its own again.
  held.note_press(kCtrl, KeyToken{LeftCtrl}, true, noted);
  EXPECT_THAT(held.take_released(all_up, noted + HeldKeys::kLongestNotingDelay),
              ElementsAre(KeyToken{LeftCtrl}));
  EXPECT_THAT(held.take_all(), ElementsAre(KeyToken{RightAlt}));
  EXPECT_TRUE(held.empty());
}

}  // namespace
}  // namespace mirel

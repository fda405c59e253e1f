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

std::vector<KeyToken> released(HeldKeys& held, const HeldKeys::IsDown& is_down, Instant now) {
  return held.look(is_down, now).released;
}

TEST(HeldKeys, AKeyThatIsUpIsFoundUpWhateverRepeatsCame) {
  for (const bool looked_after_the_repeats : {false, true}) {
    HeldKeys held;
    Instant now = kStart;
    held.note_press(kCtrl, KeyToken{LeftCtrl}, true, now);
    EXPECT_THAT(released(held, all_down, now + 10ms), IsEmpty());
    for (int repeat = 0; repeat < 30; ++repeat) {
      now += kRepeatInterval;
      held.note_press(kCtrl, KeyToken{LeftCtrl}, true, now);
    }
    if (looked_after_the_repeats) {
      EXPECT_THAT(released(held, all_down, now + 1ms), IsEmpty());
    }

    // Once the system has been seen to have the key down, there is nothing to wait for.
    const Instant look = now + (looked_after_the_repeats ? 2ms : HeldKeys::kLongestNotingDelay);
    EXPECT_THAT(released(held, all_up, look), ElementsAre(KeyToken{LeftCtrl}))
        << looked_after_the_repeats;
    EXPECT_TRUE(held.empty());
  }
}

TEST(HeldKeys, APressThatTheSystemHasYetToNoteIsNoRelease) {
  HeldKeys held;
  held.note_press(kCtrl, KeyToken{LeftCtrl}, true, kStart);
  EXPECT_THAT(released(held, all_up, kStart + 1ms), IsEmpty());
  EXPECT_THAT(released(held, all_up, kStart + HeldKeys::kLongestNotingDelay - 1ms), IsEmpty());
  // A tap whose release the hook missed.
  EXPECT_THAT(released(held, all_up, kStart + HeldKeys::kLongestNotingDelay),
              ElementsAre(KeyToken{LeftCtrl}));

  // Pressed again after a release that the hook missed, the key looks up until the press is noted,
  // although the system had it down before.
  const Instant later = kStart + 10s;
  held.note_press(kCtrl, KeyToken{LeftCtrl}, true, later);
  EXPECT_THAT(released(held, all_down, later + 1ms), IsEmpty());
  held.note_press(kCtrl, KeyToken{LeftCtrl}, true, later + 2ms);
  EXPECT_THAT(released(held, all_up, later + 3ms), IsEmpty());
  EXPECT_FALSE(held.empty());
}

TEST(HeldKeys, AMissedReleaseIsFoundOnceAndAHeardOneNever) {
  HeldKeys held;
  held.note_press(kCtrl, KeyToken{LeftCtrl}, true, kStart);
  held.note_press(kShift, KeyToken{LeftShift}, true, kStart);
  held.note_press(kEscape, KeyToken{Escape}, true, kStart);
  held.note_release(kEscape);
  const Instant noted = kStart + HeldKeys::kLongestNotingDelay;
  EXPECT_THAT(released(held, all_down, noted), IsEmpty());

  const auto found = held.look([](HeldKeys::Code code) { return code == kShift; }, noted);
  EXPECT_THAT(found.released, ElementsAre(KeyToken{LeftCtrl}));
  EXPECT_TRUE(found.hook_may_be_gone);
  EXPECT_THAT(released(held, all_up, noted), ElementsAre(KeyToken{LeftShift}));
  EXPECT_THAT(released(held, all_up, noted), IsEmpty());
  EXPECT_TRUE(held.empty());
}

TEST(HeldKeys, AKeyThatOnlyTheSystemTakesForUpStaysHeld) {
  const Instant noted = kStart + HeldKeys::kLongestNotingDelay;
  HeldKeys held;
  held.note_press(0xA5, KeyToken{RightAlt}, false, kStart);
  EXPECT_THAT(released(held, all_up, noted), IsEmpty()) << "swallowed";

  held.note_press(kCtrl, KeyToken{LeftCtrl}, true, kStart);
  held.note_synthetic_release();
  EXPECT_THAT(released(held, all_up, noted), IsEmpty()) << "lifted for live typing";

  // A repeat that reaches the system makes the key its own again.
  held.note_press(kCtrl, KeyToken{LeftCtrl}, true, noted);
  EXPECT_THAT(released(held, all_up, noted + HeldKeys::kLongestNotingDelay),
              ElementsAre(KeyToken{LeftCtrl}));
  EXPECT_THAT(held.take_all(), ElementsAre(KeyToken{RightAlt}));
  EXPECT_TRUE(held.empty());
}

// The push-to-talk key, swallowed, on a keyboard set to repeat after 500 ms and then every 33 ms.
class Hand {
 public:
  static constexpr HeldKeys::Code kRightAlt = 0xA5;
  static constexpr KeyRepeat kRepeat{.delay = 500ms, .interval = 33ms};
  // What the hook waits for at most before it takes the repeats for stopped.
  static constexpr Duration kFirstWait = 2 * kRepeat.delay + HeldKeys::kRepeatLateness;
  static constexpr Duration kNextWait = 2 * kRepeat.interval + HeldKeys::kRepeatLateness;

  Hand() {
    held.set_repeat(kRepeat);
    held.note_hook_installed(now);
  }

  // Presses the key and lets it repeat as the keyboard would, for `duration` or until the last
  // repeat within it.
  void hold(Duration duration) {
    held.note_press(kRightAlt, KeyToken{RightAlt}, false, now);
    if (duration < kRepeat.delay) return wait(duration);
    const Instant end = now + duration;
    for (Instant repeat = now + kRepeat.delay; repeat <= end; repeat += kRepeat.interval) {
      now = repeat;
      held.note_press(kRightAlt, KeyToken{RightAlt}, false, now);
    }
  }
  void wait(Duration duration) { now += duration; }
  HeldKeys::Findings look() { return held.look(all_up, now); }

  HeldKeys held;
  Instant now = kStart + 1h;
};

TEST(HeldKeys, ASwallowedKeyIsUpOnceItsRepeatsStopAndANewHookHearsNoneEither) {
  Hand hand;
  hand.hold(3s);
  hand.wait(Hand::kNextWait);
  EXPECT_THAT(hand.look().released, IsEmpty()) << "late, but within reason";
  EXPECT_FALSE(hand.look().hook_may_be_gone);

  hand.wait(1ms);
  const auto first = hand.look();
  EXPECT_THAT(first.released, IsEmpty());
  EXPECT_TRUE(first.hook_may_be_gone);
  hand.held.note_hook_installed(hand.now);
  EXPECT_FALSE(hand.look().hook_may_be_gone) << "asked once";

  hand.wait(Hand::kNextWait + 1ms);
  EXPECT_THAT(hand.look().released, ElementsAre(KeyToken{RightAlt}));
  EXPECT_TRUE(hand.held.empty());
}

TEST(HeldKeys, ASwallowedKeyThatTheNewHookHearsRepeatingIsStillHeld) {
  Hand hand;
  hand.hold(3s);
  hand.wait(Hand::kNextWait + 1ms);
  ASSERT_TRUE(hand.look().hook_may_be_gone);
  hand.held.note_hook_installed(hand.now);
  hand.hold(2s);  // the repeats that the old hook no longer heard
  EXPECT_THAT(hand.look().released, IsEmpty());
  EXPECT_FALSE(hand.look().hook_may_be_gone);
}

TEST(HeldKeys, RepeatsThatStopSayNothingOfAKeyThatIsNotTheOneThatRepeats) {
  static constexpr auto kLongAfter = 1min;
  const auto stays_held = [](const char* what, const std::function<void(Hand&)>& act) {
    Hand hand;
    act(hand);
    hand.wait(kLongAfter);
    const auto found = hand.look();
    EXPECT_THAT(found.released, IsEmpty()) << what;
    EXPECT_FALSE(found.hook_may_be_gone) << what;
  };
  stays_held("never heard repeating in this run", [](Hand& hand) { hand.hold(400ms); });
  stays_held("a press again long after, which is no repeat", [](Hand& hand) {
    hand.hold(100ms);
    hand.wait(1min);
    hand.hold(100ms);
  });
  stays_held("a key pressed after it", [](Hand& hand) {
    hand.hold(2s);
    hand.held.note_press(kShift, KeyToken{LeftShift}, true, hand.now);
    hand.held.note_release(kShift);
  });
  stays_held("a key without a token pressed after it", [](Hand& hand) {
    hand.hold(2s);
    hand.held.note_other_press(0x61);
  });
  stays_held("a keyboard set not to repeat", [](Hand& hand) {
    hand.hold(2s);
    hand.held.set_repeat(std::nullopt);
  });
}

// Once the keyboard has been heard repeating the key, even a short tap whose release was missed
// is found, when it has waited longer than the first repeat would have.
TEST(HeldKeys, ATapOfAKeyThatRepeatsIsUpAfterTheWaitForTheFirstRepeat) {
  Hand hand;
  hand.hold(2s);
  hand.held.note_release(Hand::kRightAlt);
  hand.wait(10s);

  hand.hold(50ms);
  hand.wait(Hand::kFirstWait - 50ms);
  EXPECT_FALSE(hand.look().hook_may_be_gone);
  hand.wait(1ms);
  ASSERT_TRUE(hand.look().hook_may_be_gone);
  hand.held.note_hook_installed(hand.now);
  hand.wait(Hand::kFirstWait);
  EXPECT_THAT(hand.look().released, IsEmpty());
  hand.wait(1ms);
  EXPECT_THAT(hand.look().released, ElementsAre(KeyToken{RightAlt}));
}

}  // namespace
}  // namespace mirel

#include "platform/windows/hook_events.h"

#include <gmock/gmock.h>

namespace mirel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum KeyKind;

constexpr Instant kStart{};
constexpr Instant kNoted = kStart + HeldKeys::kLongestNotingDelay;

bool all_up(HeldKeys::Code) { return false; }

TEST(HookEvents, OnlyAReleaseOfTheKeyOrASyntheticOneHidesItFromWindows) {
  HeldKeys held;
  const auto note = [&](KBDLLHOOKSTRUCT event, bool swallowed = false) {
    note_hook_event(held, event, swallowed, kStart);
  };
  note({VK_RMENU, 0x38, LLKHF_EXTENDED}, true);
  note({VK_LSHIFT});
  note({VK_RCONTROL, 0x1D, LLKHF_EXTENDED});
  note({VK_NUMPAD1, 0x4F, LLKHF_UP});
  note({VK_LCONTROL, 0x21D, LLKHF_UP});  // the Ctrl that comes with AltGr
  note({VK_ESCAPE});
  note({VK_ESCAPE, 0x01, LLKHF_UP});
  EXPECT_THAT(held.look(all_up, kNoted).released,
              ElementsAre(KeyToken{LeftShift}, KeyToken{RightCtrl}));

  note({VK_LCONTROL});
  note({VK_LCONTROL, 0, LLKHF_UP | LLKHF_INJECTED});  // lifted for live typing
  EXPECT_THAT(held.look(all_up, kNoted).released, IsEmpty());
  EXPECT_THAT(held.take_all(), ElementsAre(KeyToken{LeftCtrl}, KeyToken{RightAlt}));
}

// Only a finger's press of another key stops the repeats of the key held before.
TEST(HookEvents, APressOfAKeyWithoutATokenStopsTheRepeatsOfTheOneBefore) {
  constexpr KBDLLHOOKSTRUCT kRightAlt{VK_RMENU, 0x38, LLKHF_EXTENDED};
  struct Case {
    const char* what;
    KBDLLHOOKSTRUCT after;
    bool still_repeats;
  };
  const Case cases[] = {
      {"a key of the number pad", {VK_NUMPAD1, 0x4F, 0}, false},
      {"the Ctrl that comes with AltGr", {VK_LCONTROL, 0x21D, 0}, true},
      {"a key that a program sent", {VK_NUMPAD1, 0, LLKHF_INJECTED}, true},
      {"a release", {VK_NUMPAD1, 0x4F, LLKHF_UP}, true},
  };
  for (const auto& [what, after, still_repeats] : cases) {
    HeldKeys held;
    held.set_repeat(KeyRepeat{.delay = 250ms, .interval = 33ms});
    Instant at = kStart;
    for (int press = 0; press < 3; ++press, at += 250ms) note_hook_event(held, kRightAlt, true, at);
    note_hook_event(held, after, false, at);
    // Then the repeats stop: a key that still repeats was let go, or the hook is deaf.
    EXPECT_EQ(held.look(all_up, at + 1min).hook_may_be_gone, still_repeats) << what;
  }
}

TEST(HookEvents, AnAnswerIsLateFromAFifthOfASecondAfterTheEventAsTheTicksRunOn) {
  struct Case {
    DWORD event_ms;
    DWORD now_ms;
    DWORD flags;
    bool late;
  };
  constexpr DWORD kWrap = 0xFFFFFFFF;
  const Case cases[] = {
      {1000, 1000, 0, false},
      {1000, 1199, 0, false},
      {1000, 1200, 0, true},
      {kWrap - 100, 99, 0, true},  // across the wrap of the tick count
      {kWrap - 100, kWrap, 0, false},
      {1000, 900, 0, false},               // stamped a little after the tick count was read
      {0, 100000, LLKHF_INJECTED, false},  // a program's own stamp
  };
  for (const auto& [event_ms, now_ms, flags, late] : cases) {
    KBDLLHOOKSTRUCT event{.vkCode = VK_RMENU, .flags = flags, .time = event_ms};
    EXPECT_EQ(answered_late(event, now_ms), late) << event_ms << " " << now_ms;
  }
}

}  // namespace
}  // namespace mirel

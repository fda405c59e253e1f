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
  EXPECT_THAT(held.take_released(all_up, kNoted),
              ElementsAre(KeyToken{LeftShift}, KeyToken{RightCtrl}));

  note({VK_LCONTROL});
  note({VK_LCONTROL, 0, LLKHF_UP | LLKHF_INJECTED});  // lifted for live typing
  EXPECT_THAT(held.take_released(all_up, kNoted), IsEmpty());
  EXPECT_THAT(held.take_all(), ElementsAre(KeyToken{LeftCtrl}, KeyToken{RightAlt}));
}

}  // namespace
}  // namespace mirel

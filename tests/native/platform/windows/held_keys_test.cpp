#include "platform/windows/held_keys.h"

#include <gmock/gmock.h>

namespace mirel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum KeyKind;

bool all_up(int) { return false; }

bool all_down(int) { return true; }

TEST(HeldKeys, AMissedReleaseIsFoundOnceAndASeenOneNever) {
  HeldKeys held;
  for (const DWORD code : {VK_LCONTROL, VK_LSHIFT, VK_ESCAPE}) held.note({code}, false);
  held.note({VK_ESCAPE, 0, LLKHF_UP}, false);
  EXPECT_THAT(held.take_released(all_down), IsEmpty());

  EXPECT_THAT(held.take_released([](int code) { return code == VK_LSHIFT; }),
              ElementsAre(KeyToken{LeftCtrl}));
  EXPECT_THAT(held.take_released(all_up), ElementsAre(KeyToken{LeftShift}));
  EXPECT_TRUE(held.empty());
}

TEST(HeldKeys, APressThatWindowsHasYetToNoteIsNoRelease) {
  HeldKeys held;
  held.note({VK_LCONTROL}, false);
  EXPECT_THAT(held.take_released(all_up), IsEmpty());

  EXPECT_THAT(held.take_released(all_down), IsEmpty());
  EXPECT_THAT(held.take_released(all_up), ElementsAre(KeyToken{LeftCtrl}));
}

TEST(HeldKeys, AKeyThatOnlyWindowsTakesForUpStaysHeld) {
  HeldKeys held;
  held.note({VK_RMENU}, true);
  EXPECT_THAT(held.take_released(all_up), IsEmpty()) << "swallowed";

  held.note({VK_RCONTROL}, false);
  held.note({VK_LCONTROL, 0, LLKHF_UP | LLKHF_INJECTED}, false);
  EXPECT_THAT(held.take_released(all_up), IsEmpty()) << "lifted for live typing";

  EXPECT_THAT(held.take_all(), ElementsAre(KeyToken{RightCtrl}, KeyToken{RightAlt}));
}

}  // namespace
}  // namespace mirel

#include "platform/windows/real_key.h"

#include <gtest/gtest.h>

namespace mirel {
namespace {

TEST(RealKey, TellsKeysAndSidesApartAndIgnoresWhatNoFingerPressed) {
  using enum KeyKind;
  const struct {
    const char* what;
    KBDLLHOOKSTRUCT event;  // key, scan code, flags
    std::optional<KeyToken> key;
  } cases[] = {
      {"right Alt", {VK_RMENU, 0x38, LLKHF_EXTENDED}, KeyToken{RightAlt}},
      {"Alt, extended", {VK_MENU, 0x38, LLKHF_EXTENDED}, KeyToken{RightAlt}},
      {"left Alt", {VK_LMENU, 0x38, LLKHF_ALTDOWN}, KeyToken{LeftAlt}},
      {"Ctrl, extended", {VK_CONTROL, 0x1D, LLKHF_EXTENDED}, KeyToken{RightCtrl}},
      {"left Ctrl", {VK_LCONTROL, 0x1D}, KeyToken{LeftCtrl}},
      {"Shift of no side", {VK_SHIFT, 0x36, LLKHF_EXTENDED}, KeyToken{LeftShift}},
      {"a letter", {'Z'}, KeyToken{Letter, 'Z'}},
      {"a digit", {'0'}, KeyToken{Digit, '0'}},
      {"the first function key", {VK_F1}, KeyToken{Function, 1}},
      {"the last function key", {VK_F24}, KeyToken{Function, 24}},
      {"the Ctrl that comes with AltGr", {VK_LCONTROL, 0x21D}, std::nullopt},
      {"a synthetic Escape", {VK_ESCAPE, 0x01, LLKHF_INJECTED}, std::nullopt},
      {"the numeric keypad", {VK_NUMPAD1}, std::nullopt},
  };
  for (const auto& [what, event, key] : cases) EXPECT_EQ(real_key_of(event), key) << what;
}

}  // namespace
}  // namespace mirel

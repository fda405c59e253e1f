// Shortcuts, from the text in the settings to the keys it stands for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"
#include "platform/key_token.h"

namespace mirel {

struct HotkeyBinding {
  // No key twice; the modifiers first, in a fixed order, then at most one primary key.
  std::vector<KeyToken> keys;
  // As "Right Ctrl+Right Alt". It parses back to the same binding.
  std::string label;
};

// Key names joined by "+", in any order, letter case and spacing.
Result<HotkeyBinding> parse_hotkey(std::string_view shortcut);

struct Hotkeys {
  HotkeyBinding push_to_talk;
  HotkeyBinding hands_free;
};

// Also fails when both shortcuts mean the same keys.
Result<Hotkeys> parse_hotkeys(std::string_view push_to_talk, std::string_view hands_free);

}  // namespace mirel

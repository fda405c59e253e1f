// The rules that turn key events into dictation actions. Nothing here allocates, waits or locks:
// it runs for every key of the desktop, while the keyboard is held up.
#pragma once

#include <optional>

#include "core/base/time.h"
#include "hotkey/hotkey_binding.h"
#include "hotkey/keys.h"

namespace mirel {

enum class HotkeyAction {
  Start,               // the push-to-talk shortcut went down
  Stop,                // and came up again
  PromoteToHandsFree,  // it turned out to be the beginning of the hands-free shortcut
  Toggle,              // the hands-free shortcut
  Cancel,              // Escape
};

enum class HotkeyPhase { Idle, PushToTalkHeld, HandsFree };

struct HotkeyKeyState {
  std::optional<Hotkeys> hotkeys;
  HotkeyPhase phase = HotkeyPhase::Idle;
  Instant ptt_pressed_at;  // has a meaning while the phase is `PushToTalkHeld`
  KeySet pressed;
  KeySet swallowed;  // held keys whose press was hidden, so their repeats and release are too
  bool escape_armed = false;
  bool hands_free_latched = false;  // the shortcut has fired and is still held
  bool suspended = false;
};

struct KeyVerdict {
  bool swallow = false;
  std::optional<HotkeyAction> action;

  bool operator==(const KeyVerdict&) const = default;
};

KeyVerdict handle_key_event(HotkeyKeyState& state, KeyToken key, bool down, Instant now);

// The keys of the shortcuts, and Escape, as far as their next event may have to be swallowed.
KeySet swallowable_keys(const HotkeyKeyState& state);

}  // namespace mirel

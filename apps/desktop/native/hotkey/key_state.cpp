/*
 * Decides for a key event whether it is swallowed and which dictation action it causes. A press is
 * first added to the held keys and then judged against Escape, the hands-free shortcut and
 * push-to-talk, in that order; a release takes the key out again and may end a push-to-talk phase.
 * What is remembered between events lies in the state that the caller passes in, so events must
 * arrive one at a time and in order.
 */
#include "hotkey/key_state.h"

#include <algorithm>
#include <utility>

namespace mirel {
namespace {

constexpr KeyToken kEscape{KeyKind::Escape};

// The push-to-talk shortcut may be a part of the hands-free one, and two fingers never land at
// the same instant.
constexpr auto kPromotionWindow = 280ms;

KeySet keys_of(const HotkeyBinding& binding) {
  KeySet keys;
  for (const KeyToken key : binding.keys) keys = keys | KeySet::matching(key);
  return keys;
}

// A further modifier makes it another shortcut; a further ordinary key does not.
bool binding_satisfied(const HotkeyBinding& binding, KeySet pressed) {
  const auto is_held = [&](KeyToken key) { return !(pressed & KeySet::matching(key)).empty(); };
  const KeySet other_modifiers = (pressed & KeySet::modifiers()) - keys_of(binding);
  return std::ranges::all_of(binding.keys, is_held) && other_modifiers.empty();
}

bool has_primary_key(const HotkeyBinding& binding) {
  return std::ranges::any_of(binding.keys, is_primary);
}

// A lone Alt or Super would open a menu. A lone Ctrl or Shift does nothing by itself, and the
// applications need it for their own shortcuts.
KeySet hidden_lone_keys(const HotkeyBinding& binding) {
  if (binding.keys.size() != 1) return {};
  // Right Alt alone gives Right Alt, while Ctrl, Left Ctrl or Right Ctrl alone gives the empty
  // set.
  return keys_of(binding) - KeySet::matching({KeyKind::Ctrl}) - KeySet::matching({KeyKind::Shift});
}

KeyVerdict cancel(HotkeyKeyState& state) {
  state.escape_armed = false;
  state.hands_free_latched = false;
  state.phase = HotkeyPhase::Idle;
  return {true, HotkeyAction::Cancel};
}

KeyVerdict press_hands_free(HotkeyKeyState& state, Instant now) {
  // Another ordinary key pressed during the hold satisfies the shortcut again. The latch swallows
  // it without a second action.
  if (std::exchange(state.hands_free_latched, true)) return {true};
  // With push-to-talk down at 1000 ms, completing the hands-free shortcut at 1200 ms promotes the
  // dictation; at 1300 ms the action is a plain Toggle.
  const bool promotes =
      state.phase == HotkeyPhase::PushToTalkHeld && now - state.ptt_pressed_at <= kPromotionWindow;
  const bool begins = state.phase != HotkeyPhase::HandsFree;
  state.phase = begins ? HotkeyPhase::HandsFree : HotkeyPhase::Idle;
  state.escape_armed = begins;
  return {true, promotes ? HotkeyAction::PromoteToHandsFree : HotkeyAction::Toggle};
}

KeyVerdict press_push_to_talk(HotkeyKeyState& state, KeyToken key, Instant now) {
  const HotkeyBinding& binding = state.hotkeys->push_to_talk;
  const bool is_lone_key = hidden_lone_keys(binding).contains(key);
  if (state.phase != HotkeyPhase::Idle) return {is_lone_key};
  state.phase = HotkeyPhase::PushToTalkHeld;
  state.ptt_pressed_at = now;
  return {is_lone_key || has_primary_key(binding), HotkeyAction::Start};
}

bool is_held(const HotkeyKeyState& state, HotkeyBinding Hotkeys::*binding) {
  return state.hotkeys && binding_satisfied(*state.hotkeys.*binding, state.pressed);
}

KeyVerdict judge_press(HotkeyKeyState& state, KeyToken key, Instant now) {
  if (key == kEscape && state.escape_armed) return cancel(state);
  // Tested before push-to-talk, because one press can satisfy both: with Ctrl+Alt and
  // Ctrl+Alt+Space, the Space must count as hands-free.
  if (is_held(state, &Hotkeys::hands_free)) return press_hands_free(state, now);
  if (is_held(state, &Hotkeys::push_to_talk)) return press_push_to_talk(state, key, now);
  return {};
}

KeyVerdict press(HotkeyKeyState& state, KeyToken key, Instant now) {
  const bool is_repeat = state.pressed.contains(key);
  // A repeat shares the fate of the first press and never causes an action.
  if (is_repeat) return {state.swallowed.contains(key)};
  state.pressed.insert(key);
  const KeyVerdict verdict = judge_press(state, key, now);
  if (verdict.swallow) state.swallowed.insert(key);
  return verdict;
}

KeyVerdict release(HotkeyKeyState& state, KeyToken key) {
  const bool swallow = state.swallowed.contains(key);
  state.swallowed.erase(key);
  state.pressed.erase(key);
  if (!is_held(state, &Hotkeys::hands_free)) state.hands_free_latched = false;
  // Judged after the key has left `pressed`. A promoted dictation is in the HandsFree phase, so
  // letting go of push-to-talk does not stop it.
  if (state.phase != HotkeyPhase::PushToTalkHeld || is_held(state, &Hotkeys::push_to_talk)) {
    return {swallow};
  }
  state.phase = HotkeyPhase::Idle;
  return {swallow, HotkeyAction::Stop};
}

}  // namespace

KeyVerdict handle_key_event(HotkeyKeyState& state, KeyToken key, bool down, Instant now) {
  if (state.suspended) return {};
  return down ? press(state, key, now) : release(state, key);
}

KeySet swallowable_keys(const HotkeyKeyState& state) {
  if (state.suspended || !state.hotkeys) return {};
  const auto& [push_to_talk, hands_free] = *state.hotkeys;
  // Keys already swallowed stay in the set even if the shortcuts have changed since, so that their
  // release is hidden too.
  KeySet keys =
      state.swallowed | keys_of(hands_free) |
      (has_primary_key(push_to_talk) ? keys_of(push_to_talk) : hidden_lone_keys(push_to_talk));
  if (state.escape_armed) keys.insert(kEscape);
  return keys;
}

}  // namespace mirel

/*
 * Passes key events from the keyboard hook through the key rules and hands the resulting actions
 * to the receiver. Changes to the key state, whether from a key or from a caller, go through one
 * function that holds the lock and tells the hook when the set of swallowable keys has changed.
 * Actions are delivered after that lock is released, so the receiver can call back into the
 * controller.
 */
#include "hotkey/hotkey_controller.h"

namespace mirel {

HotkeyController::HotkeyController(KeyboardHook& hook, const Clock& clock, ActionHandler on_action)
    : hook_(hook),
      clock_(clock),
      on_action_(std::move(on_action)),
      link_(std::make_shared<Guarded<HotkeyController*>>(this)) {}

HotkeyController::~HotkeyController() { link_->store(nullptr); }

// The hook is told under the lock, so that it cannot be left with the older of two sets.
void HotkeyController::change_state(std::invocable<HotkeyKeyState&> auto change) {
  const auto state = key_state_.lock();
  if (!state) return;
  change(*state);
  const KeySet keys = swallowable_keys(*state);
  if (std::exchange(announced_keys_, keys) != keys) hook_.set_swallowable_keys(keys.keys());
}

void HotkeyController::apply_hotkeys(Hotkeys hotkeys) {
  change_state([&](HotkeyKeyState& state) { state.hotkeys = std::move(hotkeys); });
  std::call_once(hook_started_, [this] { start_hook(); });
}

void HotkeyController::set_hotkey_suspension(bool suspended) {
  change_state([&](HotkeyKeyState& state) {
    // Repeating the current value must not forget the keys that are held.
    if (std::exchange(state.suspended, suspended) == suspended) return;
    // Releases go unseen while suspended, so nothing may be remembered as held.
    state.pressed = state.swallowed = {};
    state.hands_free_latched = false;
  });
}

void HotkeyController::arm_escape_cancel() {
  change_state([](HotkeyKeyState& state) { state.escape_armed = true; });
}

void HotkeyController::end_hotkey_session() {
  change_state([](HotkeyKeyState& state) {
    state.escape_armed = false;
    // A held push-to-talk phase stays, so that its release still reports Stop.
    if (state.phase == HotkeyPhase::HandsFree) state.phase = HotkeyPhase::Idle;
  });
}

void HotkeyController::start_hook() {
  hook_.start([link = link_](KeyToken key, bool down) {
    const auto controller = link->lock();
    return controller && *controller && (*controller)->on_key(key, down);
  });
}

bool HotkeyController::on_key(KeyToken key, bool down) {
  // Keeps its default, which lets the key pass without an action, if `change_state` returns before
  // it runs the change.
  KeyVerdict verdict;
  change_state(
      [&](HotkeyKeyState& state) { verdict = handle_key_event(state, key, down, clock_.now()); });
  if (verdict.action) on_action_(*verdict.action);
  return verdict.swallow;
}

}  // namespace mirel

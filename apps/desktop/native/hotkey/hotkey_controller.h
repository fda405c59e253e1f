#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "core/base/guarded.h"
#include "core/base/time.h"
#include "hotkey/key_state.h"
#include "platform/keyboard_hook.h"

namespace mirel {

// Watches the keyboard for the two shortcuts and for Escape. It knows the keys only: whether an
// action fits the running dictation is for the receiver to decide. Callable from any thread.
class HotkeyController {
 public:
  // Runs on the hook's thread, in the order of the keys, and must not wait. It may call the
  // controller, and never runs once the controller is destroyed.
  using ActionHandler = std::function<void(HotkeyAction)>;

  HotkeyController(KeyboardHook& hook, const Clock& clock, ActionHandler on_action);
  ~HotkeyController();

  // The first call starts the hook. Held keys and a running dictation are not affected.
  void apply_hotkeys(Hotkeys hotkeys);
  // While suspended, every key passes and none is noticed.
  void set_hotkey_suspension(bool suspended);
  // A dictation has begun: the next Escape cancels it.
  void arm_escape_cancel();
  // A dictation has ended or failed to start: Escape belongs to the applications again.
  void end_hotkey_session();

 private:
  void start_hook();
  bool on_key(KeyToken key, bool down);
  void change_state(std::invocable<HotkeyKeyState&> auto change);

  KeyboardHook& hook_;
  const Clock& clock_;
  const ActionHandler on_action_;
  Guarded<HotkeyKeyState> key_state_;
  KeySet announced_keys_;  // guarded by the lock of `key_state_`
  std::once_flag hook_started_;
  // A hook cannot be stopped, so it reaches the controller through a link that can be cut.
  const std::shared_ptr<Guarded<HotkeyController*>> link_;
};

}  // namespace mirel

#include "platform/windows/hook_events.h"

#include "platform/windows/real_key.h"

namespace mirel {

void note_hook_event(HeldKeys& held, const KBDLLHOOKSTRUCT& event, bool swallowed, Instant at) {
  const bool is_release = event.flags & LLKHF_UP;
  const auto code = static_cast<HeldKeys::Code>(event.vkCode);
  if (const auto key = real_key_of(event)) {
    if (is_release) {
      held.note_release(code);
    } else {
      held.note_press(code, *key, !swallowed, at);
    }
  } else if (is_release && (event.flags & LLKHF_INJECTED)) {
    // A synthetic release need not name the side of the modifier that it lifts.
    held.note_synthetic_release();
  }
}

}  // namespace mirel

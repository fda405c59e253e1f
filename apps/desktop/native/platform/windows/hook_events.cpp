#include "platform/windows/hook_events.h"

#include "platform/windows/real_key.h"

namespace mirel {
namespace {

// Windows waits for a hook as long as the setting LowLevelHooksTimeout says, and never longer than
// a second; the setting is often lower. An answer this late is taken as one it may not have waited
// for, since a hook put in place anew costs nothing.
constexpr DWORD kLatestSafeAnswerMs = 200;

}  // namespace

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
  } else if (!is_release && a_finger_caused(event)) {
    held.note_other_press(code);
  }
}

// A program that sends input may stamp it as it likes. The tick count wraps around after 49.7
// days, which the signed difference does not mind.
bool answered_late(const KBDLLHOOKSTRUCT& event, DWORD now_ms) {
  if (event.flags & LLKHF_INJECTED) return false;
  return static_cast<LONG>(now_ms - event.time) >= static_cast<LONG>(kLatestSafeAnswerMs);
}

}  // namespace mirel

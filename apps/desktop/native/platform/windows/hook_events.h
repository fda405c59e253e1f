#pragma once

#include "core/base/time.h"
#include "platform/held_keys.h"
#include "platform/windows/win32.h"

namespace mirel {

// Follows in `held` an event of the low-level hook, and whether any hook has swallowed it. Windows
// takes a key for up, whatever the finger does, when its press was swallowed or a program has sent
// its release.
void note_hook_event(HeldKeys& held, const KBDLLHOOKSTRUCT& event, bool swallowed, Instant at);

// Whether Windows may have given up on the hook, which it does without a word to a hook that
// answers an event late. `now_ms` is the system's tick count as the answer is given.
bool answered_late(const KBDLLHOOKSTRUCT& event, DWORD now_ms);

}  // namespace mirel

#pragma once

#include "core/base/time.h"
#include "platform/held_keys.h"
#include "platform/windows/win32.h"

namespace mirel {

// Follows in `held` an event of the low-level hook, and whether any hook has swallowed it. Windows
// takes a key for up, whatever the finger does, when its press was swallowed or a program has sent
// its release.
void note_hook_event(HeldKeys& held, const KBDLLHOOKSTRUCT& event, bool swallowed, Instant at);

}  // namespace mirel

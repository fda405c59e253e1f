#pragma once

#include <optional>

#include "platform/key_token.h"
#include "platform/windows/win32.h"

namespace mirel {

// Neither a program nor the system made the event up.
bool a_finger_caused(const KBDLLHOOKSTRUCT& event);

// The key behind an event of the low-level hook. Nothing for a key that has no token, and for an
// event that no finger caused.
std::optional<KeyToken> real_key_of(const KBDLLHOOKSTRUCT& event);

}  // namespace mirel

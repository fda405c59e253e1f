// How the keyboard repeats a held key, as the user has set it in Windows.
#pragma once

#include <optional>

#include "platform/held_keys.h"
#include "platform/windows/win32.h"

namespace mirel {

// `delay_step` and `speed_step` as the keyboard's settings give them, 0 to 3 and 0 to 31. Filter
// keys, when on, set the repeats in place of them, and may turn them off: nothing then.
std::optional<KeyRepeat> key_repeat_of(const FILTERKEYS& filter, int delay_step, DWORD speed_step);

// As set at the call; nothing when it cannot be read.
std::optional<KeyRepeat> system_key_repeat();

}  // namespace mirel

// The key events that type, erase and paste. Each function sends its events as one block.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/base/result.h"
#include "core/base/time.h"
#include "platform/synthetic_input.h"

namespace mirel {

// What turns one text into another, at the end of which the caret stands.
struct TypingDelta {
  std::size_t backspaces = 0;
  std::string_view suffix;
};

// The suffix refers into `text`.
TypingDelta typing_delta(std::string_view typed, std::string_view text);

// A line break (LF, CR or both) is typed as Enter; or as Shift+Enter, for applications in which
// Enter would send the message. Modifiers that are down are released first.
Result<> backspace_and_type(SyntheticInput& input, const TypingDelta& delta, bool shift_enter);

Result<> send_paste_chord(SyntheticInput& input, bool with_shift);

// Gives the user a moment to let go of the hotkey, then releases what is still down.
void wait_for_modifiers_released(SyntheticInput& input, Clock& clock);

}  // namespace mirel

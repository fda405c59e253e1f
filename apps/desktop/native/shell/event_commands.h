// The only commands of the shell's own that the pages use.
#pragma once

#include <memory>

#include "shell/page_call.h"

namespace mirel {

// Answers "plugin:event|listen" and "plugin:event|unlisten"; false for any other command. A
// listener may ask to be held while its page is hidden, with "heldWhileHidden": true.
bool run_event_command(const std::shared_ptr<PageCall>& call);

}  // namespace mirel

// The only commands of the shell's own that the pages use.
#pragma once

#include <memory>

#include "shell/page_call.h"

namespace mirel {

// Answers "plugin:event|listen" and "plugin:event|unlisten"; false for any other command.
bool run_event_command(const std::shared_ptr<PageCall>& call);

}  // namespace mirel

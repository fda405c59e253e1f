#pragma once

#include <string>
#include <string_view>

#include "core/config/app_config.h"

namespace mirel {

// Expands the user's snippets in a finished transcript, in their order, each seeing what the ones
// before it left. A snippet acts once, on the first place where its trigger stands in any letter
// case, and only if that is not inside a word. A trigger that is the whole text ends the expansion.
std::string apply_snippets(const AppConfig& config, std::string_view text);

}  // namespace mirel

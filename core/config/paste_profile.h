#pragma once

#include <string_view>

#include "core/config/app_config.h"

namespace mirel {

// The id of the profile that stands in when none of the user's matches.
inline constexpr std::string_view kFallbackProfileId = "default";

// The first profile with a pattern that occurs, in any letter case, in `target`: the name or the
// title of an application.
PasteProfile resolve_paste_profile(const AppConfig& config, std::string_view target);

}  // namespace mirel

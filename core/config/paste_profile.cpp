#include "core/config/paste_profile.h"

#include <algorithm>

#include "core/base/text.h"

namespace mirel {

PasteProfile resolve_paste_profile(const AppConfig& config, std::string_view target) {
  const std::string lower_target = unicode_lower(target);
  const auto occurs = [&](const std::string& pattern) {
    return !pattern.empty() && lower_target.contains(unicode_lower(pattern));
  };
  for (const PasteProfile& profile : config.paste_profiles) {
    if (std::ranges::any_of(profile.match_patterns, occurs)) return profile;
  }
  return {.id = std::string(kFallbackProfileId),
          .app_name = "Default App",
          .strategy = config.default_paste_strategy,
          .pre_paste_delay_ms = 40,
          .restore_delay_ms = 420};
}

}  // namespace mirel

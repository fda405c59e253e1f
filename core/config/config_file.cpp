#include "core/config/config_file.h"

#include <algorithm>

#include "core/base/records.h"
#include "core/base/system.h"
#include "core/base/text.h"

namespace mirel {
namespace {

bool is_one_of(std::string_view shortcut, std::initializer_list<std::string_view> candidates) {
  return std::ranges::any_of(candidates, [&](std::string_view candidate) {
    return equals_ignoring_ascii_case(trim(shortcut), candidate);
  });
}

// A shortcut that was once a default moves on to today's; one that the user chose stays.
void migrate_to_version_3(AppConfig& config) {
  const AppConfig defaults;
  if (is_one_of(config.push_to_talk_shortcut,
                {"", "f8", "alt+space", "ctrl+alt+space", "ctrl+shift+space"})) {
    config.push_to_talk_shortcut = defaults.push_to_talk_shortcut;
  }
  if (is_one_of(config.toggle_shortcut,
                {"", "f9", "ctrl+alt+space", "alt+shift+space", "ctrl+shift+space"})) {
    config.toggle_shortcut = defaults.toggle_shortcut;
  }
  config.show_tray_notifications = false;
  config.show_interim_caption = false;
  config.hud_style = HudStyle::LiquidMinimal;
}

void migrate_to_version_4(AppConfig& config) {
  config.pill_position = PillPosition::TopCenter;
  config.keep_idle_pill_docked = true;
}

void migrate_to_version_5(AppConfig& config) {
  config.vad_mode = VadMode::Auto;
  config.sound_effects_enabled = true;
}

void migrate(AppConfig& config) {
  if (config.schema_version < 3) migrate_to_version_3(config);
  if (config.schema_version < 4) migrate_to_version_4(config);
  if (config.schema_version < 5) migrate_to_version_5(config);
  config.schema_version = std::max(config.schema_version, kSchemaVersion);
}

}  // namespace

CoreResult<fs::path> resolve_data_dir() {
  if (const auto folder = local_app_data_folder()) return *folder / "mirel" / "Mirel" / "data";
  std::error_code error;
  const fs::path current = fs::current_path(error);
  if (error) return io_failure(error);
  return current / "mirel-data";
}

CoreResult<AppConfig> load_config(const fs::path& path) {
  auto config = load_json_file<AppConfig>(path);
  if (config) {
    migrate(*config);
    normalize_app_config(*config);
  }
  return config;
}

CoreResult<> save_config_file(AppConfig config, const fs::path& path) {
  normalize_app_config(config);
  return save_json_file(config, path);
}

}  // namespace mirel

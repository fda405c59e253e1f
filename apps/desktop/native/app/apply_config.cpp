#include "app/app.h"
#include "core/base/log.h"

namespace mirel {

Result<AppConfig> App::apply_config(AppConfig config) {
  return change_config([&](AppConfig& settings) { settings = std::move(config); });
}

Result<AppConfig> App::change_config(const std::function<void(AppConfig&)>& edit) {
  auto change = state_.settings.begin_change();
  AppConfig& config = change.config;
  edit(config);
  normalize_app_config(config);
  auto keys = parse_hotkeys(config.push_to_talk_shortcut, config.toggle_shortcut);
  if (!keys) return std::unexpected(keys.error());
  if (const auto saved = change.save(); !saved) return failure_from("Failed to save config", saved);

  follow_launch_at_startup(config.launch_at_startup);
  hotkeys_.apply_hotkeys(std::move(*keys));
  change.commit();
  runtime_.post([this] { dictation_.follow_settings(); });
  return config;
}

void App::follow_launch_at_startup(bool wanted) {
  LaunchAtLogin& entry = *desktop_.launch_at_login;
  if (const auto changed = wanted ? entry.enable() : entry.disable(); !changed) {
    kAppLog.warn("Could not {} OS autostart: {}", wanted ? "enable" : "disable", changed.error());
  }
}

}  // namespace mirel

/*
 * Holds the settings in force and changes them through `Change`, whose edits stay private until
 * `save` writes them or `commit` publishes them.
 */
#include "state/settings.h"

#include "core/config/config_file.h"

namespace mirel {

Settings::Settings(AppConfig config, fs::path config_path, PageEvents events)
    : config_(std::move(config)), config_path_(std::move(config_path)), events_(events) {}

AppConfig Settings::current_config() {
  auto config = config_.copy();
  return config ? std::move(*config) : AppConfig{};
}

// The lock is taken before the copy; otherwise a change committed in between would be overwritten.
Settings::Change::Change(Settings& settings)
    : settings_(settings), turn_(settings.changing_), config(settings.current_config()) {}

CoreResult<> Settings::Change::save() const {
  return save_config_file(config, settings_.config_path_);
}

void Settings::Change::commit() const {
  settings_.config_.store(config);
  settings_.events_.emit(kConfigUpdatedEvent, config);
}

}  // namespace mirel

#pragma once

#include <mutex>

#include "core/base/files.h"
#include "core/base/guarded.h"
#include "core/config/app_config.h"
#include "state/page_events.h"

namespace mirel {

// The settings in force, and config.json.
class Settings {
 public:
  // The right to change the settings, which one thread has at a time. So no change is lost to
  // another, and the file, the memory and the pages all see the changes in the same order.
  class Change {
   public:
    // Writes `config` to config.json.
    CoreResult<> save() const;
    // Puts `config` in force and tells the pages.
    void commit() const;

   private:
    friend class Settings;
    explicit Change(Settings& settings);

    Settings& settings_;
    std::lock_guard<std::mutex> turn_;

   public:
    AppConfig config;  // at first the settings in force
  };

  Settings(AppConfig config, fs::path config_path, PageEvents events);

  // Callable from any thread; never waits for a change.
  AppConfig current_config();
  // Waits for other changes, and so for the disk: not for the runtime thread.
  Change begin_change() { return Change(*this); }

 private:
  Guarded<AppConfig> config_;
  const fs::path config_path_;
  const PageEvents events_;
  std::mutex changing_;
};

}  // namespace mirel

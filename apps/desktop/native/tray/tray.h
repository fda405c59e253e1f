#pragma once

#include <functional>
#include <memory>

#include "core/base/guarded.h"
#include "core/base/result.h"
#include "core/config/app_config.h"
#include "platform/window_system.h"

namespace mirel {

// What the icon and its menu can ask for. They run on the main thread, and must not wait.
struct TrayActions {
  std::function<void()> toggle_dictation;
  std::function<void()> open_studio;
  std::function<void(std::function<void(AppConfig&)> edit)> change_settings;
  std::function<void()> quit;
};

// The program in the notification area. Until it is built, or when that failed, it does nothing.
class Tray {
 public:
  // For the main thread.
  Result<> build_tray(WindowSystem& window_system, const AppConfig& config, TrayActions actions);

  // These two may be called from any thread, and never wait.
  void sync_tray(bool recording, const AppConfig& config);
  bool is_active();

 private:
  Guarded<std::unique_ptr<TrayIcon>> icon_;
};

}  // namespace mirel

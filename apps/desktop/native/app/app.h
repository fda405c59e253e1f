#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/app_snapshot.h"
#include "app/command_table.h"
#include "dictation/dictation.h"
#include "learner/learner.h"
#include "platform/port.h"
#include "shell/shell.h"
#include "state/hud_demo.h"

namespace mirel {

// The whole program, wired together on whatever desktop and network it is given. It is made, set
// up and destroyed on the main thread; what it is given by reference must outlive it.
class App {
 public:
  App(Runtime& runtime, Network& network, std::string service_host, Desktop& desktop, Shell& shell,
      StoredState stored);
  // Shuts the runtime down, since its tasks refer to the members.
  ~App();

  // Brings up the tray, the hotkeys, the learner and the docked pill. What fails is logged, and
  // done without.
  void setup_app(bool autostart);

  // These two may be called from any thread, and never wait.
  void show_studio_window();
  // Ends the window system's loop once a running dictation is cancelled and those that were
  // finishing are stored.
  void quit();

 private:
  Window& studio() { return *shell_.window(kStudioLabel); }
  void enable_launch_at_login_on_first_run(const AppConfig& config);
  TrayActions tray_actions();
  Task<> quit_task();

  // apply_config.cpp. Both wait for the disk; a failure leaves everything as it was.
  Result<AppConfig> apply_config(AppConfig config);
  Result<AppConfig> change_config(const std::function<void(AppConfig&)>& edit);
  void follow_launch_at_startup(bool wanted);

  // app_snapshot.cpp
  Result<AppSnapshot> get_app_snapshot();

  // commands.cpp
  void add_commands();
  void add_dictation_commands();
  void add_settings_commands();
  void add_key_commands();
  void add_vault_commands();
  void add_learner_commands();
  void add_window_commands();
  Task<Result<HudState>> show_hud_demo(HudDemoRequest request);

  Runtime& runtime_;
  Desktop& desktop_;
  Shell& shell_;
  AppState state_;
  const SpeechService speech_;
  Overlay overlay_;
  Hud hud_;
  Tray tray_;
  Injector injector_;
  AppIconCache icons_;
  HotkeyController hotkeys_;
  Dictation dictation_;
  Learner learner_;
  CommandTable commands_;
};

}  // namespace mirel

#include "app/app.h"

#include "core/base/log.h"

namespace mirel {
namespace {

// Quit is to be prompt, and the program's last moments take some time of their own.
constexpr Duration kPatienceWithFinishingDictations = 1s;

}  // namespace

App::App(Runtime& runtime, Network& network, std::string service_host, Desktop& desktop,
         Shell& shell, StoredState stored)
    : runtime_(runtime),
      desktop_(desktop),
      shell_(shell),
      state_(runtime, std::move(stored), PageEvents(shell)),
      speech_{runtime, network, state_.key_pool, std::move(service_host)},
      overlay_(*shell.window(kOverlayLabel), *desktop.screen),
      hud_(runtime, state_.settings, overlay_, state_.events),
      injector_(*desktop.foreground, *desktop.synthetic_input, *desktop.clipboard, runtime),
      icons_(*desktop.foreground, state_.paths.data_dir),
      hotkeys_(*desktop.keyboard_hook, runtime,
               [this](HotkeyAction action) {
                 runtime_.spawn(dictation_.dispatch_hotkey_action(action));
               }),
      dictation_({.runtime = runtime,
                  .speech = speech_,
                  .state = state_,
                  .hud = hud_,
                  .tray = tray_,
                  .hotkeys = hotkeys_,
                  .foreground = *desktop.foreground,
                  .microphone = desktop.audio_input,
                  .sound_player = *desktop.sound_player,
                  .injector = injector_,
                  .icons = icons_}),
      learner_(state_, speech_),
      commands_(runtime) {
  add_commands();
  shell.set_invoke_handler(
      [this](Request request) { return commands_.invoke_handler(std::move(request)); });
  shell.set_close_request_handler([this](std::string_view label) {
    if (label == kStudioLabel) studio().hide();
  });
}

App::~App() { runtime_.shut_down(); }

void App::setup_app(bool autostart) {
  const AppConfig config = state_.settings.current_config();
  enable_launch_at_login_on_first_run(config);
  if (const auto built = tray_.build_tray(*desktop_.window_system, config, tray_actions());
      !built) {
    kAppLog.warn("System tray unavailable in current session: {}", built.error());
  }
  if (auto keys = parse_hotkeys(config.push_to_talk_shortcut, config.toggle_shortcut)) {
    hotkeys_.apply_hotkeys(std::move(*keys));
  } else {
    kAppLog.warn("Global shortcut setup warning: {}", keys.error());
  }
  runtime_.spawn(learner_.hydrogen_scheduler_loop());
  if (config.keep_idle_pill_docked) overlay_.show_overlay(config.pill_position);
  if (autostart) studio().hide();
}

void App::show_studio_window() { studio().bring_forward(); }

void App::quit() { runtime_.spawn(quit_task()); }

// Only then: later on, a missing entry may be the user's own doing.
void App::enable_launch_at_login_on_first_run(const AppConfig& config) {
  LaunchAtLogin& entry = *desktop_.launch_at_login;
  if (state_.first_run && config.launch_at_startup && entry.is_enabled() == false) entry.enable();
}

TrayActions App::tray_actions() {
  return {.toggle_dictation = [this] { runtime_.spawn(dictation_.toggle_dictation_session()); },
          .open_studio = [this] { show_studio_window(); },
          .change_settings =
              [this](std::function<void(AppConfig&)> edit) {
                commands_.run_in_turn([this, edit] { change_config(edit); });
              },
          .quit = [this] { quit(); }};
}

Task<> App::quit_task() {
  co_await dictation_.wind_down(kPatienceWithFinishingDictations);
  co_await run_blocking(runtime_, [&] { injector_.finish_pending_restore(); });
  desktop_.window_system->exit();
}

}  // namespace mirel

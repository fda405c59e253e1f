/*
 * Describes the tray icon and its menu from the recording flag and the settings, and turns menu
 * choices into calls of `TrayActions`. The entry ids tie the two halves together: `appearance`
 * puts them into the menu, and `on_tray_menu_event` gets them back. A choice does not redraw the
 * menu here; that takes a call of `sync_tray`.
 */
#include "tray/tray.h"

#include "icons/artwork.h"

namespace mirel {
namespace {

constexpr char kDictateToggle[] = "dictate_toggle";
constexpr char kOpenStudio[] = "open_studio";
constexpr char kModeSmart[] = "mode_smart";
constexpr char kModeVerbatim[] = "mode_verbatim";
constexpr char kAutostartToggle[] = "autostart_toggle";
constexpr char kQuit[] = "quit";

TrayAppearance appearance(bool recording, const AppConfig& config) {
  using enum MenuEntry::Kind;
  // Both images are made once, at the first call, and reused by later updates.
  static const RgbaImage idle_icon = tray_icon_image(false);
  static const RgbaImage recording_icon = tray_icon_image(true);
  const bool verbatim = config.transcription_mode == TranscriptionMode::Verbatim;
  const std::vector<MenuEntry> modes{{CheckItem, kModeSmart, "Smart Mode", !verbatim},
                                     {CheckItem, kModeVerbatim, "Verbatim Mode", verbatim}};
  return {.icon = recording ? recording_icon : idle_icon,
          .menu = {{.id = kDictateToggle,
                    .text = recording ? "Stop Dictation" : "Start Dictation",
                    .returns_focus = true},
                   {Item, kOpenStudio, "Open Vendaro"},
                   {.kind = Submenu, .text = "Mode", .entries = modes},
                   {CheckItem, kAutostartToggle, "Launch at Startup", config.launch_at_startup},
                   {Separator},
                   {Item, kQuit, "Quit Vendaro"}}};
}

// An id that matches none of the entries is ignored.
void on_tray_menu_event(std::string_view id, const TrayActions& actions) {
  if (id == kDictateToggle) {
    actions.toggle_dictation();
  } else if (id == kOpenStudio) {
    actions.open_studio();
  } else if (id == kModeSmart || id == kModeVerbatim) {
    const auto mode = id == kModeSmart ? TranscriptionMode::Smart : TranscriptionMode::Verbatim;
    actions.change_settings([mode](AppConfig& config) { config.transcription_mode = mode; });
  } else if (id == kAutostartToggle) {
    // The edit flips the value it finds when it is applied, not the one the menu showed.
    actions.change_settings(
        [](AppConfig& config) { config.launch_at_startup = !config.launch_at_startup; });
  } else if (id == kQuit) {
    actions.quit();
  }
}

}  // namespace

Result<> Tray::build_tray(WindowSystem& window_system, const AppConfig& config,
                          TrayActions actions) {
  auto icon = window_system.create_tray_icon(
      {.id = "mirel-tray",
       .tooltip = "Vendaro by Orrin — Voice Dictation",
       .appearance = appearance(false, config),
       .on_left_click = actions.open_studio,
       .on_menu_entry = [actions](std::string_view id) { on_tray_menu_event(id, actions); }});
  if (!icon) return std::unexpected(icon.error());
  icon_.store(std::move(*icon));
  return {};
}

void Tray::sync_tray(bool recording, const AppConfig& config) {
  // Two things can be missing: access to the guarded value, and the icon itself before
  // `build_tray` has succeeded. Either way the update is dropped, so a later call has to bring the
  // full state, as this one does.
  if (const auto icon = icon_.lock(); icon && *icon) (*icon)->update(appearance(recording, config));
}

bool Tray::is_active() {
  const auto icon = icon_.lock();
  return icon && *icon;
}

}  // namespace mirel

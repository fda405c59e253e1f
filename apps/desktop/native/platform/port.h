// What a port provides. Each of platform/windows and platform/linux defines these functions; a
// port translates to its operating system and decides nothing.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/base/result.h"
#include "platform/audio_input.h"
#include "platform/clipboard.h"
#include "platform/foreground.h"
#include "platform/keyboard_hook.h"
#include "platform/launch_at_login.h"
#include "platform/screen.h"
#include "platform/sound_player.h"
#include "platform/synthetic_input.h"
#include "platform/window_system.h"

namespace mirel {

// The claim to be this user's one running copy of the program.
class SingleInstance {
 public:
  virtual ~SingleInstance() = default;
  // Called once. `on_second_instance` runs on any thread, also for a start that came earlier.
  virtual void listen(std::function<void()> on_second_instance) = 0;
};

// Null when another copy holds the claim; that copy has then been told of this start. Touches
// nothing in the data folder and needs no display.
Result<std::unique_ptr<SingleInstance>> claim_single_instance(std::string_view identifier);

struct DesktopSetup {
  std::string product_name;
  std::string identifier;
  std::string login_argument;
  std::filesystem::path data_dir;  // the web views keep their own data in a folder inside it
  // The web views share one web process, which saves most of the memory of a second one. This
  // gives each a process of its own, as a yardstick of what that sharing saves (Linux only).
  bool web_process_per_view = false;
};

struct Desktop {
  std::unique_ptr<WindowSystem> window_system;
  std::unique_ptr<Screen> screen;
  std::unique_ptr<KeyboardHook> keyboard_hook;
  std::unique_ptr<SyntheticInput> synthetic_input;
  std::unique_ptr<Clipboard> clipboard;
  std::unique_ptr<Foreground> foreground;
  std::shared_ptr<AudioInput> audio_input;  // a call that hangs in a driver may outlive the rest
  std::unique_ptr<SoundPlayer> sound_player;
  std::unique_ptr<LaunchAtLogin> launch_at_login;
};

// Call it on the main thread. Fails without a display, but not for want of a tray or of sound.
Result<Desktop> open_desktop(const DesktopSetup& setup);

// Says why the program is ending, where the user will see it. Needs no open desktop.
void report_fatal_error(std::string_view product_name, std::string_view message);

}  // namespace mirel

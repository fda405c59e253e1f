// The parts of the Windows port, as `open_desktop` puts them together.
#pragma once

#include <memory>

#include "platform/port.h"

namespace mirel {

// The calling thread becomes the one that runs the windows.
Result<std::unique_ptr<WindowSystem>> open_window_system(const DesktopSetup& setup);

std::unique_ptr<Screen> make_screen();
std::unique_ptr<KeyboardHook> make_keyboard_hook();
std::unique_ptr<SyntheticInput> make_synthetic_input();
std::unique_ptr<Clipboard> make_clipboard();
std::unique_ptr<Foreground> make_foreground();
std::unique_ptr<AudioInput> make_audio_input();
std::unique_ptr<SoundPlayer> make_sound_player();
std::unique_ptr<LaunchAtLogin> make_launch_at_login(const DesktopSetup& setup);

}  // namespace mirel

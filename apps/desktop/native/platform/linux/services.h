// The parts of the Linux port that need no toolkit. Each has its own connection to the X server or
// to the sound server, so none of them ever waits for the thread that runs the windows.
#pragma once

#include <memory>
#include <string>

#include "core/base/result.h"
#include "platform/audio_input.h"
#include "platform/clipboard.h"
#include "platform/foreground.h"
#include "platform/keyboard_hook.h"
#include "platform/sound_player.h"
#include "platform/synthetic_input.h"

namespace mirel {

// These fail when the display cannot be opened.
Result<std::unique_ptr<KeyboardHook>> open_x11_keyboard_hook();
Result<std::unique_ptr<SyntheticInput>> open_x11_synthetic_input();
// Destroying it hands what it holds to the desktop's clipboard manager, if there is one.
Result<std::unique_ptr<Clipboard>> open_x11_clipboard();
Result<std::unique_ptr<Foreground>> open_x11_foreground();

// These connect when they are used, so the sound server may come and go. It lists the program's
// streams under `product_name`.
std::unique_ptr<AudioInput> make_pulse_audio_input(std::string product_name);
std::unique_ptr<SoundPlayer> make_pulse_sound_player(std::string product_name);

}  // namespace mirel

#include "platform/windows/services.h"

namespace mirel {

Result<Desktop> open_desktop(const DesktopSetup& setup) {
  auto window_system = open_window_system(setup);
  if (!window_system) return std::unexpected(window_system.error());
  return Desktop{
      .window_system = std::move(*window_system),
      .screen = make_screen(),
      .keyboard_hook = make_keyboard_hook(),
      .synthetic_input = make_synthetic_input(),
      .clipboard = make_clipboard(),
      .foreground = make_foreground(),
      .audio_input = make_audio_input(),
      .sound_player = make_sound_player(),
      .launch_at_login = make_launch_at_login(setup),
  };
}

}  // namespace mirel

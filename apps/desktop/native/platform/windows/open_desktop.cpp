#include "platform/windows/services.h"
#include "platform/windows/win32.h"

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

// A program without a console has a standard error stream only when whoever started it gave it one.
void report_fatal_error(std::string_view product_name, std::string_view message) {
  const std::string line = std::string(message) + '\n';
  DWORD written = 0;
  if (WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), line.size(), &written, nullptr))
    return;
  MessageBoxW(nullptr, to_wide(message).c_str(), to_wide(product_name).c_str(),
              MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace mirel

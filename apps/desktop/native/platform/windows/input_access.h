// When the keyboard is out of this program's reach. Windows does not say so: the hook just hears
// nothing, and synthetic input is dropped although `SendInput` counts it as sent. In doubt both
// functions answer false.
#pragma once

namespace mirel {

// As one that runs as administrator does, unless this program does too.
bool foreground_window_outranks_us();

// The lock screen, Ctrl+Alt+Del and the prompt for administrator rights are on another desktop.
bool another_desktop_has_the_input();

}  // namespace mirel

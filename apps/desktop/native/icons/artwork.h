// The program's mark: an orange-red disc that carries a white waveform of seven bars.
#pragma once

#include "platform/tray_icon.h"

namespace mirel {

enum class Halo { Without, With };

// A square picture, `side` pixels wide. The disc shrinks to make room for the halo.
RgbaImage draw_mark(int side, Halo halo = Halo::Without);

// The mark at the size of a tray icon; it glows while a dictation runs.
RgbaImage tray_icon_image(bool recording);

}  // namespace mirel

// Where the overlay window goes.
#pragma once

#include <optional>

#include "core/config/app_config.h"
#include "platform/screen.h"
#include "platform/window.h"

namespace mirel {

// The window's top-left corner, on the monitor that the cursor is on; failing that on the window's
// own, or on the primary one. Nothing when no monitor is known.
std::optional<Point> overlay_origin(PillPosition position, Window& window, Screen& screen);

}  // namespace mirel

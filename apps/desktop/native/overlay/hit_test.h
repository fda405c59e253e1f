// Whether the overlay window takes the mouse or lets it through.
#pragma once

#include <optional>

#include "platform/screen.h"
#include "platform/window.h"

namespace mirel {

// What one look at the desktop finds.
struct HitTestSample {
  Point cursor;
  bool left_button_down = false;
  Rect window;
  double scale_factor = 1;
};

// True while the cursor is over the pill, a box with round ends. Until the page has said where that
// is, a small one in the middle of the window is assumed.
bool should_be_interactive(const HitTestSample& sample, const std::optional<LogicalRect>& pill,
                           bool is_interactive);

}  // namespace mirel

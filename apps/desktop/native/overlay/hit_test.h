// Whether the overlay window takes the mouse or lets it through.
#pragma once

#include <chrono>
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

  bool operator==(const HitTestSample&) const = default;
};

// True while the cursor is over the pill, a box with round ends. Until the page has said where that
// is, a small one in the middle of the window is assumed.
bool should_be_interactive(const HitTestSample& sample, const std::optional<LogicalRect>& pill,
                           bool is_interactive);

// While the pointer rests, and a port hears when it moves, the next look waits for that or for as
// long as this, since a program that warps the pointer moves it unheard.
inline constexpr std::chrono::milliseconds kRestingLookInterval{250};

// How long the next look may wait: as long as the quickest hand needs to bring the cursor onto the
// pill, within bounds. Looking no more often than that costs a desktop that is left alone almost
// nothing, and a cursor close to the pill is watched as closely as ever.
std::chrono::milliseconds next_look_after(const HitTestSample& sample,
                                          const std::optional<LogicalRect>& pill);

}  // namespace mirel

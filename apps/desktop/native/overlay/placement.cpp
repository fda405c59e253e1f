/*
 * Works out the window's top-left corner in three steps: it picks a monitor, takes the window's
 * size or an assumed one, and shares out the space that the work area has to spare.
 */
#include "overlay/placement.h"

#include <algorithm>
#include <cmath>

namespace mirel {
namespace {

// In logical pixels.
constexpr LogicalSize kAssumedWindowSize{280, 68};
constexpr int kEdgeMargin = 14;
constexpr int kTopMargin = 4;

std::int32_t scaled(int length, double scale) { return std::int32_t(std::lround(length * scale)); }

// The right and bottom edges are outside, so a point where two monitors meet belongs to one of
// them only.
bool contains(const Rect& rect, Point point) {
  return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y &&
         point.y < rect.y + rect.height;
}

std::optional<Monitor> choose_monitor(Window& window, Screen& screen) {
  if (const auto cursor = screen.cursor_position()) {
    for (const Monitor& monitor : screen.monitors()) {
      // The full bounds count here, so a cursor outside the work area still finds its monitor.
      if (contains(monitor.bounds, *cursor)) return monitor;
    }
  }
  if (const auto own = window.current_monitor()) return own;
  return screen.primary_monitor();
}

Rect assumed_bounds(double scale) {
  return {0, 0, scaled(kAssumedWindowSize.width, scale), scaled(kAssumedWindowSize.height, scale)};
}

}  // namespace

std::optional<Point> overlay_origin(PillPosition position, Window& window, Screen& screen) {
  const auto monitor = choose_monitor(window, screen);
  if (!monitor) return std::nullopt;
  const Rect& area = monitor->work_area;
  const Rect size = window.bounds().value_or(assumed_bounds(monitor->scale_factor));
  const double scale = std::max(1.0, monitor->scale_factor);

  const std::int32_t spare_width = area.width - size.width;
  const std::int32_t spare_height = area.height - size.height;
  const std::int32_t margin = scaled(kEdgeMargin, scale);
  // With a work area of 1920 by 1040, a window of 280 by 68 and scale 1, `BottomRight` gives x =
  // 1640 - 14 = 1626 and y = 972 - 14 = 958.
  const std::int32_t x =
      position == PillPosition::BottomRight ? spare_width - margin : spare_width / 2;
  const std::int32_t y =
      position == PillPosition::TopCenter ? scaled(kTopMargin, scale) : spare_height - margin;
  // A window larger than the work area makes the spare space negative; it then starts at the
  // area's left or top edge.
  return Point{area.x + std::max(x, 0), area.y + std::max(y, 0)};
}

}  // namespace mirel

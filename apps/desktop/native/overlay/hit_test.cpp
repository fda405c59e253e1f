#include "overlay/hit_test.h"

#include <algorithm>
#include <cmath>

namespace mirel {
namespace {

// In logical pixels.
constexpr LogicalSize kAssumedPillSize{56, 14};
// Leaving takes a little more than entering, so that a cursor on the edge does not flicker.
constexpr double kHysteresis = 1.5;

// In physical pixels of the desktop.
struct Box {
  double left;
  double top;
  double width;
  double height;
};

Box reported_box(const LogicalRect& pill, const Rect& window, double scale) {
  return {window.x + pill.x * scale, window.y + pill.y * scale, pill.width * scale,
          pill.height * scale};
}

Box assumed_box(const Rect& window, double scale) {
  const double width = std::min<double>(window.width, kAssumedPillSize.width * scale);
  const double height = std::min<double>(window.height, kAssumedPillSize.height * scale);
  return {window.x + (window.width - width) / 2, window.y + (window.height - height) / 2, width,
          height};
}

Box grown(const Box& box, double by) {
  return {box.left - by, box.top - by, box.width + 2 * by, box.height + 2 * by};
}

bool is_within_round_ends(const Box& box, Point point) {
  const double x = point.x - box.left, y = point.y - box.top;
  if (x < 0 || y < 0 || x > box.width || y > box.height) return false;
  const double radius = std::min(box.width, box.height) / 2;
  const double into_end = std::max(radius - x, x - (box.width - radius));
  return into_end <= 0 || std::hypot(into_end, y - box.height / 2) <= radius;
}

}  // namespace

bool should_be_interactive(const HitTestSample& sample, const std::optional<LogicalRect>& pill,
                           bool is_interactive) {
  // A drag that began in another window must not be caught on its way across the pill.
  if (sample.left_button_down && !is_interactive) return false;
  const double scale = std::max(1.0, sample.scale_factor);
  const Box box =
      pill ? reported_box(*pill, sample.window, scale) : assumed_box(sample.window, scale);
  return is_within_round_ends(grown(box, is_interactive ? kHysteresis * scale : 0), sample.cursor);
}

}  // namespace mirel

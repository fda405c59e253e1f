#include "overlay/hit_test.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace mirel {
namespace {

// In logical pixels.
constexpr LogicalSize kAssumedPillSize{56, 14};
// Leaving takes a little more than entering, so that a cursor on the edge does not flicker.
constexpr double kHysteresis = 1.5;
// A flick of the hand crosses a wide screen in about a fifth of a second: 1920 logical pixels.
constexpr double kFastestPointerPxPerMs = 10;
constexpr std::chrono::milliseconds kShortestLook{20};
constexpr std::chrono::milliseconds kLongestLook{250};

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

double distance_to(const Box& box, Point point) {
  const double dx = std::max({box.left - point.x, 0.0, point.x - (box.left + box.width)});
  const double dy = std::max({box.top - point.y, 0.0, point.y - (box.top + box.height)});
  return std::hypot(dx, dy);
}

Box pill_box(const HitTestSample& sample, const std::optional<LogicalRect>& pill, double scale) {
  return pill ? reported_box(*pill, sample.window, scale) : assumed_box(sample.window, scale);
}

}  // namespace

bool should_be_interactive(const HitTestSample& sample, const std::optional<LogicalRect>& pill,
                           bool is_interactive) {
  // A drag that began in another window must not be caught on its way across the pill.
  if (sample.left_button_down && !is_interactive) return false;
  const double scale = std::max(1.0, sample.scale_factor);
  const Box box = pill_box(sample, pill, scale);
  return is_within_round_ends(grown(box, is_interactive ? kHysteresis * scale : 0), sample.cursor);
}

std::chrono::milliseconds next_look_after(const HitTestSample& sample,
                                          const std::optional<LogicalRect>& pill) {
  const double scale = std::max(1.0, sample.scale_factor);
  const double distance = distance_to(pill_box(sample, pill, scale), sample.cursor);
  const double reach_ms = distance / (kFastestPointerPxPerMs * scale);
  const auto reach = std::chrono::milliseconds(
      static_cast<std::int64_t>(std::min(reach_ms, static_cast<double>(kLongestLook.count()))));
  return std::clamp(reach, kShortestLook, kLongestLook);
}

}  // namespace mirel

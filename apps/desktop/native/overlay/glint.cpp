/*
 * Checks a glint's box, colours, looks and start in that order, and the first check that fails
 * decides the error. The numbers in them all pass through one range test with inclusive ends,
 * which also refuses NaN and infinity.
 */
#include "overlay/glint.h"

#include <algorithm>
#include <cmath>

namespace mirel {
namespace {

// Far beyond what the pill draws, and small enough that no page can make a window draw for long.
constexpr double kLargestSideInPixels = 1000;
constexpr std::size_t kMostColours = 16;
constexpr std::size_t kMostLooks = 256;
constexpr double kLongestLookInSeconds = 60;
constexpr double kWidestStretch = 4;

bool is_between(double value, double least, double most) {
  return std::isfinite(value) && value >= least && value <= most;
}

bool is_drawable(const Rgba& colour) {
  return std::ranges::all_of(std::array{colour.red, colour.green, colour.blue, colour.alpha},
                             [](double channel) { return is_between(channel, 0, 1); });
}

bool is_drawable(const GlintLook& look) {
  // The range test lets 0 through, so the last condition is what refuses a look that takes no
  // time. Opacity and stretch may be 0.
  return is_between(look.opacity, 0, 1) && is_between(look.stretch, 0, kWidestStretch) &&
         is_between(look.seconds, 0, kLongestLookInSeconds) && look.seconds > 0;
}

}  // namespace

Result<> check_glint(const Glint& glint) {
  const LogicalRect& box = glint.box;
  // The corner may have negative coordinates, down to -1000; width and height may be 0 but not
  // less.
  if (!is_between(box.x, -kLargestSideInPixels, kLargestSideInPixels) ||
      !is_between(box.y, -kLargestSideInPixels, kLargestSideInPixels) ||
      !is_between(box.width, 0, kLargestSideInPixels) ||
      !is_between(box.height, 0, kLargestSideInPixels)) {
    return failure("The glint's box cannot be drawn.");
  }
  // The test for an empty list has to stand on its own, since `all_of` is true of one.
  if (glint.colours.empty() || glint.colours.size() > kMostColours ||
      !std::ranges::all_of(glint.colours, [](const Rgba& c) { return is_drawable(c); })) {
    return failure("The glint needs 1 to {} colours with channels from 0 to 1.", kMostColours);
  }
  if (glint.looks.empty() || glint.looks.size() > kMostLooks ||
      !std::ranges::all_of(glint.looks, [](const GlintLook& l) { return is_drawable(l); })) {
    return failure(
        "The glint needs 1 to {} looks, each of an opacity from 0 to 1, a stretch up "
        "to {} and a length of up to {} s.",
        kMostLooks, kWidestStretch, kLongestLookInSeconds);
  }
  // This follows from the limits, 60 s times 256 looks = 15360 s, and not from the sum of this
  // glint's own looks.
  constexpr double kLongestLoopInSeconds = kLongestLookInSeconds * kMostLooks;
  if (!is_between(glint.start_seconds, 0, kLongestLoopInSeconds)) {
    return failure("The glint's start must lie between 0 and {} s.", kLongestLoopInSeconds);
  }
  return {};
}

}  // namespace mirel

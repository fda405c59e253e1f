/*
 * Computes the mark pixel by pixel from distances to its shapes. The disc with its bars is laid
 * over an optional glow, and edges are softened by the share of the pixel that a shape covers.
 * Sizes follow from the side of the picture, with the bars' pitch and width rounded to whole
 * pixels. The result is stored row by row, as red, green, blue and opacity.
 */
#include "icons/artwork.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace mirel {
namespace {

constexpr int kTrayIconSide = 32;

struct Colour {
  double red = 0;
  double green = 0;
  double blue = 0;
};

constexpr Colour kDiscTop{255, 122, 61};
constexpr Colour kDiscBottom{232, 58, 34};
constexpr Colour kGlow{255, 104, 56};
constexpr Colour kWhite{255, 255, 255};

// Shares of half the picture's side.
constexpr double kDiscRadius = 0.97;
constexpr double kDiscRadiusInHalo = 0.76;

// Shares of the disc's radius.
constexpr double kBarPitch = 0.23;
constexpr double kBarWidth = 0.125;
constexpr std::array kBarHalfHeights{0.13, 0.3, 0.46, 0.62, 0.46, 0.3, 0.13};

constexpr double kGlowOpacity = 0.75;

Colour mix(const Colour& from, const Colour& to, double share) {
  return {std::lerp(from.red, to.red, share), std::lerp(from.green, to.green, share),
          std::lerp(from.blue, to.blue, share)};
}

// How much of a pixel a shape covers, from the distance between the pixel's centre and its edge.
double coverage(double pixels_outside) { return std::clamp(0.5 - pixels_outside, 0.0, 1.0); }

// Coordinates are pixels from the centre of the picture.
class Mark {
 public:
  Mark(int side, Halo halo)
      : half_side_(side / 2.0),
        radius_(half_side_ * (halo == Halo::With ? kDiscRadiusInHalo : kDiscRadius)),
        halo_(halo) {}

  std::array<std::uint8_t, 4> pixel(int column, int row) const {
    const double x = column + 0.5 - half_side_;
    const double y = row + 0.5 - half_side_;
    const double disc = coverage(std::hypot(x, y) - radius_);
    // The disc lies over the glow: where it covers 0.5 and the glow is 0.75, the opacity is 0.5 +
    // 0.5 * 0.75 = 0.875.
    const double opacity = disc + (1 - disc) * glow(x, y);
    // Without this, the next line would divide zero by zero.
    if (opacity == 0) return {};
    const Colour colour = mix(kGlow, face(x, y), disc / opacity);
    const auto byte = [](double value) { return static_cast<std::uint8_t>(std::lround(value)); };
    return {byte(colour.red), byte(colour.green), byte(colour.blue), byte(opacity * 255)};
  }

 private:
  Colour face(double x, double y) const {
    const double depth = std::clamp((y / radius_ + 1) / 2, 0.0, 1.0);
    return mix(mix(kDiscTop, kDiscBottom, depth), kWhite, bars(x, y));
  }

  double bars(double x, double y) const {
    // Bars that do not fill whole pixels blur into each other at the sizes of a tray.
    const double pitch = std::round(kBarPitch * radius_);
    const double bar_radius = std::round(kBarWidth * radius_) / 2;
    // The fraction shifts the bars so that their sides fall on pixel borders. For side 32 without
    // a halo the pitch is 4 and the bar radius 1, so the first of the seven centres is 0 - 4 * 3 =
    // -12.
    double centre = std::fmod(half_side_ + bar_radius, 1) - pitch * (kBarHalfHeights.size() / 2);
    double covered = 0;
    for (const double half_height : kBarHalfHeights) {
      // Zero beside the straight part of a bar and growing past it, which makes the ends round.
      const double beyond_end = std::max(std::abs(y) - (half_height * radius_ - bar_radius), 0.0);
      covered = std::max(covered, coverage(std::hypot(x - centre, beyond_end) - bar_radius));
      centre += pitch;
    }
    return covered;
  }

  double glow(double x, double y) const {
    if (halo_ == Halo::Without) return 0;
    // Runs from 0 at the disc's edge to 1 at the picture's side. Inside the disc it is clamped to
    // 0, so the full glow lies beneath the softened edge.
    const double outwards = (std::hypot(x, y) - radius_) / (half_side_ - radius_);
    return kGlowOpacity * (1 - std::clamp(outwards, 0.0, 1.0));
  }

  double half_side_;
  double radius_;
  Halo halo_;
};

}  // namespace

RgbaImage draw_mark(int side, Halo halo) {
  const Mark mark(side, halo);
  RgbaImage image{side, side};
  image.pixels.reserve(std::size_t{4} * side * side);
  for (int row = 0; row < side; ++row) {
    for (int column = 0; column < side; ++column) {
      for (const std::uint8_t channel : mark.pixel(column, row)) image.pixels.push_back(channel);
    }
  }
  return image;
}

RgbaImage tray_icon_image(bool recording) {
  return draw_mark(kTrayIconSide, recording ? Halo::With : Halo::Without);
}

}  // namespace mirel

#include "injector/icon_png.h"

#include <algorithm>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb/stb_image_resize.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace mirel {
namespace {

using Pixels = std::vector<std::uint8_t>;

constexpr std::size_t kBytesPerPixel = 4;
constexpr std::size_t kAlpha = 3;

bool is_well_formed(const IconBitmap& icon) {
  return icon.width <= kLargestIconSide && icon.height <= kLargestIconSide &&
         icon.bgra.size() == icon.width * icon.height * kBytesPerPixel;
}

bool is_invisible(const Pixels& pixels) {
  for (std::size_t at = 0; at < pixels.size(); at += kBytesPerPixel) {
    if (pixels[at + kAlpha] != 0) return false;
  }
  return true;
}

// Without a readable mask the whole picture is shown.
void take_alpha_from_mask(Pixels& pixels, const Pixels& mask) {
  const bool readable = mask.size() == pixels.size();
  for (std::size_t at = 0; at < pixels.size(); at += kBytesPerPixel) {
    pixels[at + kAlpha] = readable && mask[at] >= 128 ? 0 : 255;
  }
}

Pixels icon_to_rgba(const IconBitmap& icon) {
  Pixels pixels = icon.bgra;
  if (icon.mask && is_invisible(pixels)) take_alpha_from_mask(pixels, *icon.mask);
  for (std::size_t at = 0; at < pixels.size(); at += kBytesPerPixel) {
    std::swap(pixels[at], pixels[at + 2]);
  }
  return pixels;
}

std::optional<std::string> encode_rgba_png(int width, int height, const Pixels& pixels) {
  const auto append = [](void* file, void* bytes, int size) {
    static_cast<std::string*>(file)->append(static_cast<const char*>(bytes), size);
  };
  std::string png;
  if (!stbi_write_png_to_func(append, &png, width, height, kBytesPerPixel, pixels.data(), 0)) {
    return std::nullopt;
  }
  return png;
}

std::optional<std::string> encode_within_limit(int width, int height, const Pixels& pixels) {
  auto png = encode_rgba_png(width, height, pixels);
  if (!png || png->size() <= kLargestIconFileBytes) return png;
  const int half_width = std::max(width / 2, 1), half_height = std::max(height / 2, 1);
  Pixels halved(half_width * half_height * kBytesPerPixel);
  if (!stbir_resize_uint8_srgb(pixels.data(), width, height, 0, halved.data(), half_width,
                               half_height, 0, kBytesPerPixel, kAlpha, 0)) {
    return std::nullopt;
  }
  return encode_within_limit(half_width, half_height, halved);
}

}  // namespace

std::optional<std::string> icon_to_png(const IconBitmap& icon) {
  if (!is_well_formed(icon)) return std::nullopt;
  const Pixels pixels = icon_to_rgba(icon);
  if (is_invisible(pixels)) return std::nullopt;
  return encode_within_limit(icon.width, icon.height, pixels);
}

}  // namespace mirel

#include "platform/windows/icon_pixels.h"

#include <algorithm>

namespace mirel {
namespace {

using OwnedBitmap = Owned<HBITMAP, DeleteObject>;

constexpr std::size_t kBytesPerPixel = 4;

std::uint32_t clamp_side(LONG side) { return std::clamp<LONG>(side, 1, kLargestIconSide); }

// Empty on failure.
std::vector<std::uint8_t> read_pixels(HBITMAP bitmap, std::uint32_t width, std::uint32_t height) {
  const Owned<HDC, DeleteDC> context(CreateCompatibleDC(nullptr));
  BITMAPINFO layout{{.biSize = sizeof(BITMAPINFOHEADER),
                     .biWidth = static_cast<LONG>(width),
                     .biHeight = -static_cast<LONG>(height),  // rows from the top
                     .biPlanes = 1,
                     .biBitCount = 32,
                     .biCompression = BI_RGB}};
  std::vector<std::uint8_t> pixels(width * height * kBytesPerPixel);
  if (!context ||
      GetDIBits(context.get(), bitmap, 0, height, pixels.data(), &layout, DIB_RGB_COLORS) < 1) {
    pixels.clear();
  }
  return pixels;
}

}  // namespace

std::optional<IconBitmap> read_icon(HICON icon) {
  ICONINFO parts{};
  if (!GetIconInfo(icon, &parts)) return std::nullopt;
  const OwnedBitmap colour(parts.hbmColor);
  const OwnedBitmap mask(parts.hbmMask);

  const HBITMAP picture = colour ? colour.get() : mask.get();
  BITMAP shape{};
  if (!picture || !GetObjectW(picture, sizeof shape, &shape)) return std::nullopt;

  // A monochrome icon stacks two images in its mask.
  const LONG height = std::abs(shape.bmHeight) / (colour ? 1 : 2);
  IconBitmap bitmap{.width = clamp_side(shape.bmWidth), .height = clamp_side(height)};
  bitmap.bgra = read_pixels(picture, bitmap.width, bitmap.height);
  if (bitmap.bgra.empty()) return std::nullopt;
  if (colour && mask) bitmap.mask = read_pixels(mask.get(), bitmap.width, bitmap.height);
  return bitmap;
}

OwnedIcon make_icon(const RgbaImage& image) {
  std::vector<std::uint8_t> bgra = image.pixels;
  for (std::size_t at = 0; at < bgra.size(); at += kBytesPerPixel)
    std::swap(bgra[at], bgra[at + 2]);
  // The alpha channel decides what shows, so the mask hides nothing.
  const std::vector<std::uint8_t> mask(bgra.size());
  return OwnedIcon(CreateIcon(nullptr, image.width, image.height, 1, 32, mask.data(), bgra.data()));
}

}  // namespace mirel

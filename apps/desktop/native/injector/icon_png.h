#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/foreground.h"

namespace mirel {

// All icons travel to the studio in one message, so it is sent none that is larger.
inline constexpr std::size_t kLargestIconFileBytes = 65'536;

// The icon as an 8-bit RGBA PNG file, scaled down if that file would be too large. Nothing when the
// icon is malformed or wholly transparent.
std::optional<std::string> icon_to_png(const IconBitmap& icon);

}  // namespace mirel

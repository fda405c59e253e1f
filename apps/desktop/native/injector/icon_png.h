#pragma once

#include <optional>
#include <string>

#include "platform/foreground.h"

namespace mirel {

// The icon as an 8-bit RGBA PNG file. Nothing when it is malformed or wholly transparent.
std::optional<std::string> icon_to_png(const IconBitmap& icon);

}  // namespace mirel

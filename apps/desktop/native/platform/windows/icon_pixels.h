// Between icon handles and plain pixels.
#pragma once

#include <optional>

#include "platform/foreground.h"
#include "platform/tray_icon.h"
#include "platform/windows/win32.h"

namespace mirel {

using OwnedIcon = Owned<HICON, DestroyIcon>;

std::optional<IconBitmap> read_icon(HICON icon);
// Null on failure.
OwnedIcon make_icon(const RgbaImage& image);

}  // namespace mirel

#pragma once

#include <optional>

#include "platform/screen.h"
#include "platform/windows/win32.h"

namespace mirel {

inline Rect to_rect(const RECT& edges) {
  return {edges.left, edges.top, edges.right - edges.left, edges.bottom - edges.top};
}

inline double scale_factor_at(UINT dpi) {
  return dpi == 0 ? 1 : static_cast<double>(dpi) / USER_DEFAULT_SCREEN_DPI;
}

std::optional<Monitor> describe_monitor(HMONITOR monitor);
std::optional<Monitor> describe_primary_monitor();

}  // namespace mirel

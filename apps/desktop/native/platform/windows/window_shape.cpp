#include "platform/windows/window_shape.h"

#include <algorithm>
#include <cmath>

namespace mirel {
namespace {

DWORD style_of(const WindowDefinition& definition) {
  if (!definition.decorations) return WS_POPUP;
  const DWORD framed = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  return definition.resizable ? framed : framed & ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
}

DWORD extended_style_of(const WindowDefinition& definition) {
  return (definition.always_on_top ? WS_EX_TOPMOST : 0) |
         (definition.skip_taskbar ? WS_EX_TOOLWINDOW : 0) |
         (definition.focusable ? 0 : WS_EX_NOACTIVATE);
}

}  // namespace

NativeWindow::Shape shape_of(const WindowDefinition& definition, const Monitor& monitor) {
  const Rect& area = monitor.work_area;
  const SIZE size = outer_size(definition, definition.size, monitor.scale_factor);
  Rect bounds{area.x, area.y, std::min<int>(size.cx, area.width),
              std::min<int>(size.cy, area.height)};
  if (definition.center) {
    bounds.x += (area.width - bounds.width) / 2;
    bounds.y += (area.height - bounds.height) / 2;
  }
  return {to_wide(definition.title), style_of(definition), extended_style_of(definition), bounds};
}

SIZE outer_size(const WindowDefinition& definition, LogicalSize size, double scale_factor) {
  const auto scaled = [&](int length) { return std::lround(length * scale_factor); };
  RECT edges{0, 0, scaled(size.width), scaled(size.height)};
  AdjustWindowRectExForDpi(&edges, style_of(definition), FALSE, extended_style_of(definition),
                           scaled(USER_DEFAULT_SCREEN_DPI));
  return {edges.right - edges.left, edges.bottom - edges.top};
}

}  // namespace mirel

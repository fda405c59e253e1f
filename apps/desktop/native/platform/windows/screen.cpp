#include "platform/windows/screen.h"

#include <shellscalingapi.h>

#include "platform/windows/services.h"

namespace mirel {
namespace {

BOOL CALLBACK collect_monitor(HMONITOR handle, HDC, RECT*, LPARAM list) {
  if (const auto monitor = describe_monitor(handle)) {
    reinterpret_cast<std::vector<Monitor>*>(list)->push_back(*monitor);
  }
  return TRUE;
}

class SystemScreen final : public Screen {
 public:
  std::vector<Monitor> monitors() override {
    std::vector<Monitor> all;
    EnumDisplayMonitors(nullptr, nullptr, collect_monitor, reinterpret_cast<LPARAM>(&all));
    return all;
  }

  std::optional<Monitor> primary_monitor() override { return describe_primary_monitor(); }

  std::optional<Point> cursor_position() override {
    POINT cursor;
    return GetCursorPos(&cursor) ? std::optional(Point{cursor.x, cursor.y}) : std::nullopt;
  }

  std::optional<PointerState> pointer_state() override {
    const auto position = cursor_position();
    if (!position) return std::nullopt;
    return PointerState{*position, GetAsyncKeyState(VK_LBUTTON) < 0};
  }
};

}  // namespace

std::optional<Monitor> describe_monitor(HMONITOR monitor) {
  MONITORINFO shape{.cbSize = sizeof shape};
  if (!GetMonitorInfoW(monitor, &shape)) return std::nullopt;
  UINT dpi_x = 0;
  UINT dpi_y = 0;
  GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y);
  return Monitor{to_rect(shape.rcMonitor), to_rect(shape.rcWork), scale_factor_at(dpi_x)};
}

std::optional<Monitor> describe_primary_monitor() {
  return describe_monitor(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY));
}

std::unique_ptr<Screen> make_screen() { return std::make_unique<SystemScreen>(); }

}  // namespace mirel

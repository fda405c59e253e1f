/*
 * Holds the monitor layout in physical pixels and replaces it as a whole, so a reader never sees
 * half of an update. The constructor fills it once; after that a screen signal and a filter on the
 * root window's events wake the refresher, which reads everything from GDK again.
 */
#include "platform/linux/gtk_monitors.h"

#include <gdk/gdkx.h>

#include <string_view>

namespace mirel {
namespace {

Monitor describe(GdkMonitor* monitor) {
  GdkRectangle bounds;
  GdkRectangle work_area;
  gdk_monitor_get_geometry(monitor, &bounds);
  gdk_monitor_get_workarea(monitor, &work_area);
  const int scale = gdk_monitor_get_scale_factor(monitor);
  return {to_physical(bounds, scale), to_physical(work_area, scale), static_cast<double>(scale)};
}

// The work area property lists one rectangle per desktop, so switching desktops matters too. GTK's
// own property ends in the desktop's number, hence the prefix.
bool bears_on_work_area(std::string_view root_property) {
  return root_property == "_NET_WORKAREA" || root_property == "_NET_CURRENT_DESKTOP" ||
         root_property.starts_with("_GTK_WORKAREAS");
}

}  // namespace

Rect to_physical(const GdkRectangle& logical, int scale) {
  return {logical.x * scale, logical.y * scale, logical.width * scale, logical.height * scale};
}

MonitorList::MonitorList() {
  refresh();
  signals_.connect(gdk_screen_get_default(), "monitors-changed", [this] { refresher_.wake(); });
  // GDK has no signal for a panel that comes or goes.
  GdkWindow* const root = gdk_get_default_root_window();
  // Adds to the mask, because setting it alone would drop the events already selected.
  gdk_window_set_events(root, GdkEventMask(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK));
  gdk_window_add_filter(root, on_root_event, this);
}

MonitorList::~MonitorList() {
  // GDK finds the filter by function and data together, so both must match the constructor's call.
  gdk_window_remove_filter(gdk_get_default_root_window(), on_root_event, this);
}

std::optional<Monitor> MonitorList::showing(const Rect& area) {
  const Point centre{area.x + area.width / 2, area.y + area.height / 2};
  for (const Monitor& monitor : all()) {
    const auto [x, y, width, height] = monitor.bounds;
    // The right and bottom edges are exclusive. An area at x 1800 and 240 wide has its centre at
    // 1920, which belongs to the second of two monitors 1920 wide, not to both.
    if (centre.x >= x && centre.x < x + width && centre.y >= y && centre.y < y + height) {
      return monitor;
    }
  }
  return std::nullopt;
}

GdkFilterReturn MonitorList::on_root_event(GdkXEvent* event, GdkEvent*, gpointer self) {
  const XEvent& native = *static_cast<XEvent*>(event);
  if (native.type == PropertyNotify &&
      bears_on_work_area(gdk_x11_get_xatom_name(native.xproperty.atom))) {
    static_cast<MonitorList*>(self)->refresher_.wake();
  }
  return GDK_FILTER_CONTINUE;
}

void MonitorList::refresh() {
  GdkDisplay* const display = gdk_display_get_default();
  Layout layout;
  for (int index = 0; index < gdk_display_get_n_monitors(display); ++index) {
    GdkMonitor* const monitor = gdk_display_get_monitor(display, index);
    layout.all.push_back(describe(monitor));
    // The first monitor stands in until the primary one turns up, so this stays empty only when
    // there are no monitors.
    if (index == 0 || gdk_monitor_is_primary(monitor)) layout.primary = layout.all.back();
  }
  layout_.store(std::move(layout));
}

}  // namespace mirel

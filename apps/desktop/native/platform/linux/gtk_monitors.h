#pragma once

#include <gdk/gdk.h>

#include <optional>
#include <vector>

#include "core/base/guarded.h"
#include "platform/linux/glib_support.h"
#include "platform/linux/main_loop.h"
#include "platform/screen.h"

namespace mirel {

Rect to_physical(const GdkRectangle& logical, int scale);

// A copy of what GDK knows about the monitors. The main loop keeps it fresh; any thread may read
// it.
class MonitorList {
 public:
  MonitorList();
  ~MonitorList();

  std::vector<Monitor> all() { return layout_.lock()->all; }
  std::optional<Monitor> primary() { return layout_.lock()->primary; }
  // The one that shows the centre of `area`.
  std::optional<Monitor> showing(const Rect& area);

 private:
  struct Layout {
    std::vector<Monitor> all;
    std::optional<Monitor> primary;
  };

  static GdkFilterReturn on_root_event(GdkXEvent* event, GdkEvent*, gpointer self);
  void refresh();

  Guarded<Layout> layout_;
  MainLoopWatch refresher_ = MainLoopWatch::for_wake([this] { refresh(); });
  Signals signals_;
};

}  // namespace mirel

/*
 * Wraps a GTK window and its web view so that callers need not be on the main thread. Requests are
 * posted to a queue that the main loop works through, while the simple getters read atomics or a
 * guarded copy.
 */
#pragma once

#include <gtk/gtk.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "core/base/guarded.h"
#include "platform/linux/gtk_glint.h"
#include "platform/linux/gtk_monitors.h"
#include "platform/linux/gtk_support.h"
#include "platform/linux/main_loop.h"
#include "platform/linux/webkit_view.h"
#include "platform/window.h"

namespace mirel {

// A window filled by a web view. Other threads are answered from copies of its state.
class Toplevel final : public Window {
 public:
  Toplevel(const WindowDefinition& definition, std::unique_ptr<WebKitView> view,
           std::shared_ptr<MonitorList> monitors, std::function<void()> on_close_request);

  WebView& web_view() override { return *view_; }

  void bring_forward() override;
  void show_without_focus() override;
  void hide() override;
  void move_to(Point position) override;
  void set_click_through(bool click_through) override;
  void set_drawn_area(const LogicalRect& area) override;
  bool show_glint(std::optional<Glint> glint) override;

  // Changes as soon as showing or hiding is requested, before the window itself does.
  bool is_visible() override { return visible_; }
  std::optional<Rect> bounds() override { return bounds_.copy(); }
  std::optional<Monitor> current_monitor() override;
  double scale_factor() override { return scale_; }

 private:
  GtkWindow* window() const { return GTK_WINDOW(widget_.get()); }
  void make_transparent();
  void show(std::function<void()> how);
  void hide_now();
  void note_geometry();
  void cut_to_drawn_area();

  std::shared_ptr<MonitorList> monitors_;
  OwnedWidget widget_;
  std::unique_ptr<WebKitView> view_;
  std::optional<LogicalRect> drawn_area_;  // only a transparent window has one
  // Must follow the widget, which its initialiser reads.
  GlintPlayer glint_{widget_.get()};

  std::atomic<bool> visible_ = false;  // as last asked for
  std::atomic<int> scale_ = 1;
  // In physical pixels with the window's frame, refreshed on each configure event, so it trails a
  // move just requested.
  Guarded<Rect> bounds_;

  // Declared after the widget, view and glint, so the handlers, which capture this object, are
  // disconnected before those are destroyed.
  Signals signals_;
  MainLoopQueue queue_;
};

}  // namespace mirel

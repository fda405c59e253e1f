#include "platform/linux/gtk_toplevel.h"

#include <gdk/gdkx.h>

#include <algorithm>
#include <cmath>

namespace mirel {
namespace {

using ShapeRegion = std::unique_ptr<cairo_region_t, ReleaseWith<cairo_region_destroy>>;

GtkWidget* new_window(const WindowDefinition& definition) {
  // Window managers take "no focus" as a hint at best. A pop-up is none of their business, and
  // thereby also stays on top, out of the task bar and on every workspace.
  GtkWidget* const widget =
      gtk_window_new(definition.focusable ? GTK_WINDOW_TOPLEVEL : GTK_WINDOW_POPUP);
  GtkWindow* const window = GTK_WINDOW(widget);
  gtk_window_set_title(window, definition.title.c_str());
  gtk_window_set_decorated(window, definition.decorations);
  gtk_window_set_accept_focus(window, definition.focusable);
  gtk_window_set_keep_above(window, definition.always_on_top);
  gtk_window_set_skip_taskbar_hint(window, definition.skip_taskbar);
  // Compositors leave their shadow off this kind.
  if (!definition.decorations) gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DND);
  if (definition.center) gtk_window_set_position(window, GTK_WIN_POS_CENTER);

  // A modal dialog blocks its whole group, which by default includes the tray icon.
  gtk_window_group_add_window(GRef<GtkWindowGroup>(gtk_window_group_new()).get(), window);

  gtk_window_set_resizable(window, definition.resizable);
  gtk_window_set_default_size(window, definition.size.width, definition.size.height);
  if (const auto least = definition.resizable ? definition.min_size : definition.size) {
    gtk_widget_set_size_request(widget, least->width, least->height);
  }
  return widget;
}

// Asked to redraw a part, such as one that another window has uncovered, a web view that draws
// through OpenGL can leave it blank.
void widen_to_whole_window(GdkWindow* window, cairo_region_t* to_redraw) {
  const cairo_rectangle_int_t whole{0, 0, gdk_window_get_width(window),
                                    gdk_window_get_height(window)};
  cairo_region_union_rectangle(to_redraw, &whole);
}

// The pixels whose centres lie in a box with round ends.
ShapeRegion stadium(const LogicalRect& box, LogicalSize limit) {
  ShapeRegion region(cairo_region_create());
  const double radius = std::min(box.width, box.height) / 2;
  for (int row = 0; row < limit.height; ++row) {
    const double from_edge = std::min(row + 0.5 - box.y, box.y + box.height - row - 0.5);
    if (!(from_edge >= 0 && radius > 0)) continue;
    const double rise = std::max(radius - from_edge, 0.0);
    const double inset = radius - std::sqrt(radius * radius - rise * rise);
    const auto column = [&](double x) {
      return static_cast<int>(std::lround(std::clamp<double>(x, 0, limit.width)));
    };
    const int left = column(box.x + inset);
    const cairo_rectangle_int_t line{left, row, column(box.x + box.width - inset) - left, 1};
    cairo_region_union_rectangle(region.get(), &line);
  }
  return region;
}

}  // namespace

Toplevel::Toplevel(const WindowDefinition& definition, std::unique_ptr<WebKitView> view,
                   std::shared_ptr<MonitorList> monitors, std::function<void()> on_close_request)
    : monitors_(std::move(monitors)), widget_(new_window(definition)), view_(std::move(view)) {
  gtk_container_add(GTK_CONTAINER(window()), view_->widget());
  gtk_widget_show(view_->widget());
  if (definition.transparent) make_transparent();
  gtk_widget_realize(widget_.get());
  // Only the transparent view draws through OpenGL. The others keep a copy of their page to redraw
  // any part from, and widening each small change, such as a typed letter, to the whole window
  // would cost more than the change itself.
  if (definition.transparent) {
    gdk_window_set_invalidate_handler(gtk_widget_get_window(widget_.get()), widen_to_whole_window);
  }
  note_geometry();

  signals_.connect(window(), "delete-event", [on_close_request](GdkEvent*) -> gboolean {
    on_close_request();
    return true;
  });
  signals_.connect(window(), "configure-event", [this](GdkEvent*) -> gboolean {
    note_geometry();
    return false;
  });
  // A glint belongs to the document that asked for it.
  signals_.connect(view_->widget(), "load-changed", [this](WebKitLoadEvent event) {
    if (event == WEBKIT_LOAD_COMMITTED) glint_.play(std::nullopt);
  });
  signals_.connect(view_->widget(), "web-process-terminated",
                   [this](WebKitWebProcessTerminationReason) { glint_.play(std::nullopt); });
  if (definition.visible) show([this] { gtk_widget_show(widget_.get()); });
}

void Toplevel::bring_forward() {
  show([this] {
    gtk_window_deiconify(window());
    // Without a fresh time the window manager would take this for stealing the focus.
    const guint32 now = gdk_x11_get_server_time(gtk_widget_get_window(widget_.get()));
    gtk_window_present_with_time(window(), now);
  });
}

void Toplevel::show_without_focus() {
  show([this] {
    gtk_window_set_focus_on_map(window(), false);
    gtk_widget_show(widget_.get());
    gtk_window_set_focus_on_map(window(), true);
    gdk_window_raise(gtk_widget_get_window(widget_.get()));
  });
}

void Toplevel::hide() {
  visible_ = false;
  queue_.post([this] { hide_now(); });
}

void Toplevel::move_to(Point position) {
  queue_.post(
      [this, position] { gtk_window_move(window(), position.x / scale_, position.y / scale_); });
}

void Toplevel::set_click_through(bool click_through) {
  queue_.post([this, click_through] {
    const ShapeRegion nowhere(click_through ? cairo_region_create() : nullptr);
    gtk_widget_input_shape_combine_region(widget_.get(), nowhere.get());
  });
}

void Toplevel::set_drawn_area(const LogicalRect& area) {
  queue_.post([this, area] {
    if (!drawn_area_) return;
    drawn_area_ = area;
    cut_to_drawn_area();
  });
}

bool Toplevel::show_glint(std::optional<Glint> glint) {
  queue_.post([this, glint = std::move(glint)] mutable { glint_.play(std::move(glint)); });
  return true;
}

std::optional<Monitor> Toplevel::current_monitor() {
  return bounds().and_then([&](const Rect& area) { return monitors_->showing(area); });
}

void Toplevel::make_transparent() {
  GdkScreen* const screen = gtk_window_get_screen(window());
  gtk_widget_set_visual(widget_.get(), gdk_screen_get_rgba_visual(screen));
  gtk_widget_set_app_paintable(widget_.get(), true);
  view_->make_transparent();
  drawn_area_.emplace();
  cut_to_drawn_area();
  signals_.connect(screen, "composited-changed", [this] { cut_to_drawn_area(); });
}

// A window that is hidden again before the main loop gets to it never flashes up.
void Toplevel::show(std::function<void()> how) {
  visible_ = true;
  queue_.post([this, how = std::move(how)] {
    if (visible_) how();
  });
}

void Toplevel::hide_now() {
  if (!gtk_widget_get_visible(widget_.get())) return;
  // Window managers forget where a hidden window was.
  int x = 0;
  int y = 0;
  gtk_window_get_position(window(), &x, &y);
  gtk_widget_hide(widget_.get());
  gtk_window_move(window(), x, y);
}

void Toplevel::note_geometry() {
  GdkRectangle frame;
  gdk_window_get_frame_extents(gtk_widget_get_window(widget_.get()), &frame);
  scale_ = gtk_widget_get_scale_factor(widget_.get());
  bounds_.store(to_physical(frame, scale_));
}

void Toplevel::cut_to_drawn_area() {
  LogicalSize size;
  gtk_window_get_size(window(), &size.width, &size.height);
  const bool can_blend = gdk_screen_is_composited(gtk_window_get_screen(window()));
  const ShapeRegion shape = can_blend ? nullptr : stadium(*drawn_area_, size);
  gtk_widget_shape_combine_region(widget_.get(), shape.get());
}

}  // namespace mirel

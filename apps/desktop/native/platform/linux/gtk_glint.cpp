#include "platform/linux/gtk_glint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mirel {
namespace {

constexpr double kMicrosecondsPerSecond = 1e6;
// Wakes a little after a look has ended, so that the clock is sure to read the next one.
constexpr gint64 kAfterTheChangeMicroseconds = 1000;

bool looks_alike(const GlintLook& one, const GlintLook& other) {
  return one.opacity == other.opacity && one.stretch == other.stretch;
}

// A bar with round ends, stretched across about its middle as the page stretches it.
void trace_bar(cairo_t* cairo, const LogicalRect& box, double stretch) {
  const double middle = box.x + box.width / 2;
  cairo_translate(cairo, middle, 0);
  cairo_scale(cairo, stretch, 1);
  cairo_translate(cairo, -middle, 0);
  constexpr double kQuarter = std::numbers::pi / 2;
  const double radius = std::min(box.width, box.height) / 2;
  const double left = box.x + radius;
  const double right = box.x + box.width - radius;
  const double top = box.y + radius;
  const double bottom = box.y + box.height - radius;
  cairo_new_sub_path(cairo);
  cairo_arc(cairo, right, top, radius, -kQuarter, 0);
  cairo_arc(cairo, right, bottom, radius, 0, kQuarter);
  cairo_arc(cairo, left, bottom, radius, kQuarter, 2 * kQuarter);
  cairo_arc(cairo, left, top, radius, 2 * kQuarter, 3 * kQuarter);
  cairo_close_path(cairo);
}

// The bar is one shape, so fading it whole is fading each of its colours.
void set_colours(cairo_t* cairo, const Glint& glint, double opacity) {
  const auto& colours = glint.colours;
  if (colours.size() == 1) {
    const Rgba& only = colours.front();
    return cairo_set_source_rgba(cairo, only.red, only.green, only.blue, only.alpha * opacity);
  }
  cairo_pattern_t* const gradient =
      cairo_pattern_create_linear(glint.box.x, 0, glint.box.x + glint.box.width, 0);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Rgba& stop = colours[i];
    const double offset = static_cast<double>(i) / static_cast<double>(colours.size() - 1);
    cairo_pattern_add_color_stop_rgba(gradient, offset, stop.red, stop.green, stop.blue,
                                      stop.alpha * opacity);
  }
  cairo_set_source(cairo, gradient);
  cairo_pattern_destroy(gradient);
}

}  // namespace

GlintPlayer::GlintPlayer(GtkWidget* window) : window_(window) {
  signals_.connect_after(window_, "draw", [this](cairo_t* cairo) -> gboolean {
    draw(cairo);
    return false;
  });
  // A window that was hidden has not been woken for any look since.
  signals_.connect(window_, "map", [this] { move_on(); });
}

void GlintPlayer::play(std::optional<Glint> glint) {
  // Asked to draw before its page has drawn, as when the first document commits, a window held both
  // pages back by about 400 ms at the start.
  if (!glint && !glint_) return;
  glint_ = std::move(glint);
  started_at_ = g_get_monotonic_time();
  drawn_.reset();
  redraw();
  next_look_.never_wake();
  move_on();
}

GlintPlayer::Moment GlintPlayer::moment_at(gint64 now) const {
  const auto& looks = glint_->looks;
  double loop_seconds = 0;
  for (const GlintLook& look : looks) loop_seconds += look.seconds;
  const double elapsed = glint_->start_seconds + (now - started_at_) / kMicrosecondsPerSecond;
  double into_loop = std::fmod(elapsed, loop_seconds);
  for (const GlintLook& look : looks) {
    if (into_loop < look.seconds) {
      return {&look, now + std::llround((look.seconds - into_loop) * kMicrosecondsPerSecond)};
    }
    into_loop -= look.seconds;
  }
  return {&looks.back(), now};  // rounded past the loop's end
}

void GlintPlayer::draw(cairo_t* cairo) {
  if (!glint_) return;
  const GlintLook& look = *moment_at(g_get_monotonic_time()).look;
  cairo_save(cairo);
  trace_bar(cairo, glint_->box, look.stretch);
  set_colours(cairo, *glint_, look.opacity);
  cairo_fill(cairo);
  cairo_restore(cairo);
  drawn_ = look;
}

void GlintPlayer::move_on() {
  if (!glint_ || !gtk_widget_get_mapped(window_)) return;
  const Moment moment = moment_at(g_get_monotonic_time());
  if (!drawn_ || !looks_alike(*moment.look, *drawn_)) redraw();
  next_look_.wake_at(moment.ends_at + kAfterTheChangeMicroseconds);
}

void GlintPlayer::redraw() {
  if (gtk_widget_get_mapped(window_)) gtk_widget_queue_draw(window_);
}

}  // namespace mirel

#pragma once

#include <gtk/gtk.h>

#include <optional>

#include "platform/linux/glib_support.h"
#include "platform/linux/main_loop.h"
#include "platform/window.h"

namespace mirel {

// Draws a glint over the page of a window and moves it on from look to look. It wakes only when
// the look changes, and not at all while the window is hidden. Lives on the windows' thread.
class GlintPlayer {
 public:
  explicit GlintPlayer(GtkWidget* window);

  void play(std::optional<Glint> glint);

 private:
  struct Moment {
    const GlintLook* look;
    gint64 ends_at;  // in microseconds of the monotonic clock
  };

  Moment moment_at(gint64 now) const;
  void draw(cairo_t* cairo);
  void move_on();
  void redraw();

  GtkWidget* const window_;
  std::optional<Glint> glint_;
  gint64 started_at_ = 0;  // when the loop was at the glint's `start_seconds`
  std::optional<GlintLook> drawn_;
  Signals signals_;
  MainLoopWatch next_look_ = MainLoopWatch::for_wake([this] { move_on(); });
};

}  // namespace mirel

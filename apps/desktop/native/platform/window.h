#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/web_view.h"

namespace mirel {

struct LogicalSize {
  int width = 0;
  int height = 0;

  bool operator==(const LogicalSize&) const = default;
};

// Logical pixels from a window's top-left corner.
struct LogicalRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  bool operator==(const LogicalRect&) const = default;
};

// Each channel from 0 to 1, not multiplied by the alpha.
struct Rgba {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 0;

  bool operator==(const Rgba&) const = default;
};

struct GlintLook {
  double opacity = 1;
  double stretch = 1;  // across, about the bar's centre
  double seconds = 0;  // how long the look lasts

  bool operator==(const GlintLook&) const = default;
};

// A small bar with round ends that a window draws over its page, going through `looks` in a loop,
// so that the page itself can rest. Its colours are spread evenly from left to right.
struct Glint {
  LogicalRect box;  // unstretched
  std::vector<Rgba> colours;
  std::vector<GlintLook> looks;
  double start_seconds = 0;  // how far into the loop it begins

  bool operator==(const Glint&) const = default;
};

struct WindowDefinition {
  std::string label;
  std::string url;  // the page, as a path inside the page set
  std::string title;
  LogicalSize size;
  std::optional<LogicalSize> min_size;
  bool center = false;
  bool resizable = true;
  bool focusable = true;
  bool transparent = false;
  bool decorations = true;  // frame, title bar and shadow
  bool visible = true;
  bool always_on_top = false;
  bool skip_taskbar = false;
};

// One of the program's own windows. Callable from any thread, and no call waits for the thread that
// runs the windows: changes are queued for it and made in order. A failed change is skipped.
class Window {
 public:
  virtual ~Window() = default;
  virtual WebView& web_view() = 0;

  // Restores the window when it is minimised, shows it and gives it the focus.
  virtual void bring_forward() = 0;
  // Shows it above all others and leaves the focus where it is.
  virtual void show_without_focus() = 0;
  virtual void hide() = 0;
  virtual void move_to(Point position) = 0;
  // Whether the mouse reaches the windows below instead of this one.
  virtual void set_click_through(bool click_through) = 0;
  // A transparent window draws only inside this box with round ends. Where the desktop cannot
  // blend windows, the port cuts the rest away.
  virtual void set_drawn_area(const LogicalRect& area) = 0;
  // Draws `glint` over the page while the window is shown, or no glint. False where the port
  // cannot draw one, and the page has to.
  virtual bool show_glint(std::optional<Glint> glint) = 0;

  virtual bool is_visible() = 0;
  // With the frame.
  virtual std::optional<Rect> bounds() = 0;
  virtual std::optional<Monitor> current_monitor() = 0;
  virtual double scale_factor() = 0;
};

}  // namespace mirel

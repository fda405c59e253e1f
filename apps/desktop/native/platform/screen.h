// Positions and sizes here are physical pixels of the whole desktop.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace mirel {

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;

  bool operator==(const Point&) const = default;
};

struct Rect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;

  bool operator==(const Rect&) const = default;
};

struct Monitor {
  Rect bounds;
  Rect work_area;  // without task bars and panels
  double scale_factor = 1;
};

// Where the pointer is, and whether its left button is held, as one look found them.
struct PointerState {
  Point position;
  bool left_button_down = false;
};

// Callable from any thread. No call waits for the thread that runs the windows.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual std::vector<Monitor> monitors() = 0;
  virtual std::optional<Monitor> primary_monitor() = 0;
  virtual std::optional<Point> cursor_position() = 0;
  // With its button, for a caller that looks many times a second: one look answers both.
  virtual std::optional<PointerState> pointer_state() = 0;

  // For that caller, which need not look again as often while the pointer rests. Returns once the
  // pointer has moved or a button has changed since the last return, once `stop_awaiting_pointer`
  // has been called since then from any thread, or after `at_most`. A program that warps the
  // pointer may move it unheard. A port that cannot tell returns at once, and its caller looks as
  // often as it would without this.
  virtual void await_pointer_change(std::chrono::milliseconds /*at_most*/) {}
  virtual void stop_awaiting_pointer() {}
};

}  // namespace mirel

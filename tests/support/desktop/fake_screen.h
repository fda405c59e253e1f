#pragma once

#include <atomic>
#include <optional>
#include <vector>

#include "core/base/guarded.h"
#include "platform/screen.h"

namespace mirel {

inline constexpr Monitor kFullHdMonitor{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}};

// At first one `kFullHdMonitor`, with the cursor in its top-left corner.
class FakeScreen final : public Screen {
 public:
  // The first one is the primary monitor.
  void set_monitors(std::vector<Monitor> monitors) { monitors_.store(std::move(monitors)); }
  void move_cursor(std::optional<Point> position) { cursor_.store(position); }
  void set_left_button_down(bool down) { left_button_down_ = down; }

  std::vector<Monitor> monitors() override { return *monitors_.copy(); }
  std::optional<Monitor> primary_monitor() override {
    const auto all = monitors();
    return all.empty() ? std::nullopt : std::optional(all.front());
  }
  std::optional<Point> cursor_position() override { return *cursor_.copy(); }
  std::optional<PointerState> pointer_state() override {
    const auto position = cursor_position();
    if (!position) return std::nullopt;
    return PointerState{*position, left_button_down_};
  }

 private:
  Guarded<std::vector<Monitor>> monitors_{{kFullHdMonitor}};
  Guarded<std::optional<Point>> cursor_{Point{}};
  std::atomic<bool> left_button_down_ = false;
};

}  // namespace mirel

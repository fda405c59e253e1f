#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "core/base/guarded.h"
#include "platform/screen.h"

namespace mirel {

inline constexpr Monitor kFullHdMonitor{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}};

// At first one `kFullHdMonitor`, with the cursor in its top-left corner. It hears of each change of
// the pointer, as a port that can tell.
class FakeScreen final : public Screen {
 public:
  // The first one is the primary monitor.
  void set_monitors(std::vector<Monitor> monitors) { monitors_.store(std::move(monitors)); }
  void move_cursor(std::optional<Point> position) {
    cursor_.store(position);
    note_pointer_change();
  }
  void set_left_button_down(bool down) {
    left_button_down_ = down;
    note_pointer_change();
  }
  // How many times the pointer has been looked at.
  std::uint64_t looks() const { return looks_; }
  bool is_awaiting_pointer() {
    const std::lock_guard lock(news_mutex_);
    return awaiting_;
  }

  std::vector<Monitor> monitors() override { return *monitors_.copy(); }
  std::optional<Monitor> primary_monitor() override {
    const auto all = monitors();
    return all.empty() ? std::nullopt : std::optional(all.front());
  }
  std::optional<Point> cursor_position() override { return *cursor_.copy(); }
  std::optional<PointerState> pointer_state() override {
    ++looks_;
    const auto position = cursor_position();
    if (!position) return std::nullopt;
    return PointerState{*position, left_button_down_};
  }

  void await_pointer_change(std::chrono::milliseconds at_most) override {
    std::unique_lock lock(news_mutex_);
    awaiting_ = true;
    news_.wait_for(lock, at_most, [this] { return has_news_; });
    awaiting_ = false;
    has_news_ = false;
  }
  void stop_awaiting_pointer() override { note_pointer_change(); }

 private:
  void note_pointer_change() {
    const std::lock_guard lock(news_mutex_);
    has_news_ = true;
    news_.notify_all();
  }

  Guarded<std::vector<Monitor>> monitors_{{kFullHdMonitor}};
  Guarded<std::optional<Point>> cursor_{Point{}};
  std::atomic<bool> left_button_down_ = false;
  std::atomic<std::uint64_t> looks_ = 0;
  std::mutex news_mutex_;
  std::condition_variable news_;
  bool has_news_ = false;
  bool awaiting_ = false;
};

}  // namespace mirel

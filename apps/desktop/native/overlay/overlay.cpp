#include "overlay/overlay.h"

#include <utility>

#include "core/base/system.h"
#include "core/base/time.h"
#include "overlay/glint.h"
#include "overlay/hit_test.h"
#include "overlay/placement.h"

namespace mirel {
namespace {

// The desktop could not be read; it is asked again soon.
constexpr auto kLookAgainAfterFailure = 20ms;

std::optional<HitTestSample> take_sample(Window& window, Screen& screen) {
  const auto pointer = screen.pointer_state();
  const auto bounds = window.bounds();
  if (!pointer || !bounds) return std::nullopt;
  return HitTestSample{pointer->position, pointer->left_button_down, *bounds,
                       window.scale_factor()};
}

}  // namespace

Overlay::Overlay(Window& window, Screen& screen) : window_(window), screen_(screen) {
  window_.set_click_through(true);
  hit_test_thread_ = std::thread([this] { overlay_hittest_loop(); });
}

Overlay::~Overlay() {
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
    wake_hit_test();
  }
  hit_test_thread_.join();
}

// A hidden window is click-through already, and for a shown one the hit test alone decides. Forcing
// it here would drop a click that the user is just making on the pill.
void Overlay::show_overlay(PillPosition position) {
  position_overlay(position);
  const std::lock_guard lock(mutex_);
  window_.show_without_focus();
  shown_ = true;
  wake_hit_test();
}

void Overlay::hide_overlay() {
  const std::lock_guard lock(mutex_);
  set_interactive(false);
  window_.hide();
  shown_ = false;
  wake_hit_test();
}

void Overlay::position_overlay(PillPosition position) {
  if (const auto origin = overlay_origin(position, window_, screen_)) window_.move_to(*origin);
  const std::lock_guard lock(mutex_);
  wake_hit_test();
}

void Overlay::store_overlay_hit_rect(const LogicalRect& pill) {
  const bool is_laid_out = pill.width > 1 && pill.height > 1;
  const std::lock_guard lock(mutex_);
  pill_ = is_laid_out ? std::optional(pill) : std::nullopt;
  if (pill_) window_.set_drawn_area(pill);
  // The pill may have grown under the cursor, which the next look was timed without.
  ++pill_reports_;
  wake_hit_test();
}

Result<bool> Overlay::show_overlay_glint(const std::optional<Glint>& glint) {
  if (glint) {
    if (auto checked = check_glint(*glint); !checked) return std::unexpected(checked.error());
  }
  return window_.show_glint(glint);
}

// A click-through window gets no mouse events, so the cursor has to be polled.
void Overlay::overlay_hittest_loop() {
  set_thread_name("mirel-overlay-hittest");
  std::unique_lock lock(mutex_);
  std::optional<HitTestSample> previous;
  while (true) {
    changed_.wait(lock, [this] { return shown_ || closing_; });
    if (closing_) return;
    lock.unlock();
    const auto sample = take_sample(window_, screen_);
    lock.lock();
    if (sample && shown_) set_interactive(should_be_interactive(*sample, pill_, interactive_));
    const auto pause = sample ? next_look_after(*sample, pill_) : kLookAgainAfterFailure;
    const auto reports = pill_reports_;
    const auto has_changed = [&] { return !shown_ || closing_ || pill_reports_ != reports; };
    if (changed_.wait_for(lock, pause, has_changed)) continue;
    // The cursor may rest where it is for hours, and until it moves, it stays as far from the pill.
    // A window that was just shown or moved may not have been where the look found it, so only a
    // second look that finds the same lets the thread wait for the pointer.
    if (!sample || std::exchange(previous, sample) != sample) continue;
    lock.unlock();
    screen_.await_pointer_change(kRestingLookInterval);
    lock.lock();
  }
}

void Overlay::wake_hit_test() {
  changed_.notify_all();
  screen_.stop_awaiting_pointer();
}

void Overlay::set_interactive(bool interactive) {
  if (std::exchange(interactive_, interactive) != interactive) {
    window_.set_click_through(!interactive);
  }
}

}  // namespace mirel

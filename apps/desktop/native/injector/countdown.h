#pragma once

#include <algorithm>

#include "core/base/time.h"

namespace mirel {

// A wait that is slept in short naps, so that the sleeper can look around in between. It goes by
// the clock, since naps overrun, but every nap counts in full even on a clock that stands still.
class Countdown {
 public:
  Countdown(const Clock& clock, Duration length)
      : clock_(&clock), started_at_(clock.now()), length_(length) {}

  bool is_over() const { return elapsed() >= length_; }
  void shorten_to(Duration length) { length_ = std::min(length_, length); }

  // How long to sleep next.
  Duration take_nap(Duration longest) {
    const Duration before = elapsed();
    const Duration nap = std::clamp(length_ - before, Duration::zero(), longest);
    napped_until_ = before + nap;
    return nap;
  }

 private:
  Duration elapsed() const { return std::max(clock_->now() - started_at_, napped_until_); }

  const Clock* clock_;
  Instant started_at_;
  Duration length_;
  Duration napped_until_{};
};

}  // namespace mirel

#pragma once

#include <atomic>

#include "core/base/time.h"
#include "tests/support/desktop/fake_call.h"

namespace mirel {

// For code that sleeps on a thread: a sleep takes no real time, and moves the clock by its length.
class FakeClock final : public Clock {
 public:
  void advance(Duration duration) { elapsed_ns_ += duration.count(); }
  Duration elapsed() const { return Duration(elapsed_ns_); }

  FakeCall sleeping;

  Instant now() const override { return Instant(elapsed()); }
  UtcTime utc_now() const override { return UtcTime(elapsed()); }
  void sleep_for(Duration duration) override {
    sleeping.enter();
    advance(duration);
  }

 private:
  std::atomic<Duration::rep> elapsed_ns_ = 0;
};

}  // namespace mirel

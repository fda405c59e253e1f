/*
 * Checks that the test clock moves forward correctly when a blocking job takes longer than the
 * step being advanced.
 */
#include "tests/support/manual_runtime.h"

#include <gmock/gmock.h>

namespace mirel {
namespace {

TEST(ManualRuntime, ASlowBlockingJobNeverSetsTheClockBack) {
  ManualRuntime runtime;
  runtime.set_blocking_job_duration(2s);
  const Instant start = runtime.now();
  const UtcTime utc_start = runtime.utc_now();
  bool rang = false;
  const Alarm alarm = runtime.set_alarm(start + 500ms, [&] { rang = true; });
  runtime.post_blocking([] {});
  // The job takes 2s, so a 1s step ends at start + 2s, past the alarm at 500ms. The next step
  // counts from there and reaches 3s.
  runtime.advance(1s);
  EXPECT_TRUE(rang);
  EXPECT_EQ(runtime.now(), start + 2s);
  EXPECT_EQ(runtime.utc_now(), utc_start + 2s);
  runtime.advance(1s);
  EXPECT_EQ(runtime.now(), start + 3s);
}

}  // namespace
}  // namespace mirel

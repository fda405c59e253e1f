#include "platform/windows/page_recovery.h"

#include <gtest/gtest.h>

namespace mirel {
namespace {

using enum PageRecovery::Step;

constexpr Instant kStart{};

TEST(PageRecovery, RestartsAPageThatDoesNotAnswerOnlyOnceItHasBeenSilentLongEnough) {
  PageRecovery recovery;
  EXPECT_EQ(recovery.unanswered(kStart), Wait);
  EXPECT_EQ(recovery.unanswered(kStart + 5s), Wait);
  recovery.answered();
  // Busy, not hung: each silence is counted from its own first report.
  const Instant again = kStart + 20s;
  EXPECT_EQ(recovery.unanswered(again), Wait);
  EXPECT_EQ(recovery.unanswered(again + PageRecovery::kLongestSilence - 1s), Wait);
  EXPECT_EQ(recovery.unanswered(again + PageRecovery::kLongestSilence), Restart);
  // The new page gets as long.
  EXPECT_EQ(recovery.unanswered(again + PageRecovery::kLongestSilence + 5s), Wait);
}

TEST(PageRecovery, GivesUpOnAPageThatFailsAtEveryLoad) {
  struct Case {
    const char* what;
    Duration between_failures;
  };
  for (const auto& [what, between] : {Case{"crashes", 1s}, Case{"hangs", 35s}}) {
    PageRecovery recovery;
    const bool hangs = between > PageRecovery::kLongestSilence;
    const auto fail_at = [&](Instant now) {
      if (!hangs) return recovery.crashed(now);
      EXPECT_EQ(recovery.unanswered(now - PageRecovery::kLongestSilence), Wait) << what;
      return recovery.unanswered(now);
    };
    Instant now = kStart + PageRecovery::kLongestSilence;
    for (int restart = 0; restart < PageRecovery::kMostRestarts; ++restart, now += between) {
      EXPECT_EQ(fail_at(now), Restart) << what;
    }
    EXPECT_EQ(fail_at(now), GiveUp) << what;
  }

  PageRecovery seldom;
  for (int crash = 0; crash <= PageRecovery::kMostRestarts; ++crash) {
    EXPECT_EQ(seldom.crashed(kStart + crash * PageRecovery::kRestartWindow), Restart);
  }
}

}  // namespace
}  // namespace mirel

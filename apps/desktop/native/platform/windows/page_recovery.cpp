#include "platform/windows/page_recovery.h"

namespace mirel {

PageRecovery::Step PageRecovery::crashed(Instant now) { return restart(now); }

PageRecovery::Step PageRecovery::unanswered(Instant now) {
  if (!silent_since_) silent_since_ = now;
  return now - *silent_since_ >= kLongestSilence ? restart(now) : Step::Wait;
}

void PageRecovery::answered() { silent_since_.reset(); }

PageRecovery::Step PageRecovery::restart(Instant now) {
  silent_since_.reset();
  while (!restarts_.empty() && now - restarts_.front() >= kRestartWindow) restarts_.pop_front();
  if (std::ssize(restarts_) >= kMostRestarts) return Step::GiveUp;
  restarts_.push_back(now);
  return Step::Restart;
}

}  // namespace mirel

// When a page whose browser failed is opened anew, and when the program gives up on it. For the
// main thread.
#pragma once

#include <deque>
#include <optional>

#include "core/base/time.h"

namespace mirel {

class PageRecovery {
 public:
  enum class Step { Wait, Restart, GiveUp };

  // A page is given this long to answer again before it counts as hung for good. The browser also
  // says that a page does not answer when the machine is only busy, and says so again every few
  // seconds while that lasts; a restart would lose what the user was typing.
  static constexpr Duration kLongestSilence = 30s;
  // A page that fails again this often within this time fails on every load.
  static constexpr int kMostRestarts = 3;
  static constexpr Duration kRestartWindow = 5min;

  // The page's process, or the whole browser, has gone.
  Step crashed(Instant now);
  // The browser says that the page does not answer.
  Step unanswered(Instant now);
  // The page has shown since that it is alive.
  void answered();

 private:
  Step restart(Instant now);

  std::optional<Instant> silent_since_;
  std::deque<Instant> restarts_;
};

}  // namespace mirel

#pragma once

#include "core/base/result.h"

namespace mirel {

// The entry that starts this executable when the user logs in. Callable from any thread.
class LaunchAtLogin {
 public:
  virtual ~LaunchAtLogin() = default;
  virtual Result<bool> is_enabled() = 0;
  virtual Result<> enable() = 0;
  // Succeeds when there is no entry.
  virtual Result<> disable() = 0;
};

}  // namespace mirel

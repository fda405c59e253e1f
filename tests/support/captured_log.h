#pragma once

#include <string>
#include <vector>

#include "core/base/guarded.h"
#include "core/base/log.h"

namespace mirel {

// Collects the messages that are logged while it lives.
class CapturedLog {
 public:
  CapturedLog() {
    set_log_sink([this](const LogEvent& event) { messages_.lock()->push_back(event.message); });
  }
  ~CapturedLog() { set_log_sink({}); }

  std::vector<std::string> messages() { return *messages_.copy(); }

 private:
  Guarded<std::vector<std::string>> messages_;
};

}  // namespace mirel

// Gets a finished transcript to its destination, and says what the pill is to make of it.
#pragma once

#include <optional>
#include <string>

#include "dictation/dictation_result.h"
#include "dictation/dictation_session.h"
#include "state/hud_state.h"

namespace mirel {

inline constexpr Duration kErrorHold = 2800ms;

struct Outcome {
  InsertionStatus insertion_status;
  HudStatus hud_status;
  Duration hold;  // how long the pill shows it
  std::optional<std::string> message;
};

struct Delivery {
  std::string text;  // trimmed, with its snippets expanded
  std::optional<std::string> target_label;
  Outcome outcome;
  bool injector_failed = false;  // by an exception, which the outcome's message describes
};

Task<Delivery> deliver(const LiveSessionResult& recording, const DictationSession& session,
                       const AppConfig& config, Injector& injector, Runtime& runtime);

}  // namespace mirel

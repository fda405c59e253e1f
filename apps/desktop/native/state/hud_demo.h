// Sample states, so that the pill's designs can be seen without dictating.
#pragma once

#include <optional>
#include <string>

#include "core/base/result.h"
#include "core/base/time.h"
#include "state/app_state.h"
#include "state/hud.h"

namespace mirel {

// Whatever is left out gets a sample that suits the status.
struct HudDemoRequest {
  std::string status;
  std::optional<std::string> message;
  std::optional<std::string> target_app;
  std::optional<SlotNumber> active_slot;
  std::optional<SlotNumber> from_slot;
  std::optional<SlotNumber> to_slot;
  std::optional<std::string> interim_text;
  std::optional<std::string> final_text;
  std::optional<std::string> detected_language;
  std::optional<TranscriptionMode> mode;
};

// Shows a sample on the pill and returns it. For the runtime thread.
Result<HudState> simulate_hud_state(const HudDemoRequest& request, Hud& hud, AppState& state,
                                    UtcTime now);

}  // namespace mirel

// What the studio can do with the key pool. Each command tells the pages when it has succeeded.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/live_client/key_test.h"
#include "state/app_state.h"

namespace mirel {

// These three wait for the disk. When saving fails, the change stays in memory.
// A blank or absent `key` keeps the slot's key.
Result<KeyPoolSnapshot> set_api_key(AppState& state, SlotNumber slot,
                                    const std::optional<std::string>& key,
                                    const std::optional<std::string>& label,
                                    std::optional<bool> enabled);
Result<KeyPoolSnapshot> clear_api_key(AppState& state, SlotNumber slot);
Result<KeyPoolSnapshot> set_rotation_strategy(AppState& state, RotationStrategy strategy);

// Both also test keys that are disabled or resting, and book the results.
Task<Result<KeyTestResult>> test_api_key_slot(AppState& state, const SpeechService& speech,
                                              SlotNumber slot);
Task<Result<std::vector<KeyTestResult>>> test_all_api_keys(AppState& state,
                                                           const SpeechService& speech);

}  // namespace mirel

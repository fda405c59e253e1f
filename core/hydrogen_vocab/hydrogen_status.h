// The learner as the pages see it.
#pragma once

#include "core/config/app_config.h"
#include "core/hydrogen_vocab/hydrogen_state.h"

namespace mirel {

struct HydrogenStatus {
  bool enabled = false;
  std::uint32_t interval_minutes = 0;
  std::uint32_t max_requests_per_key_per_day = 0;
  std::uint64_t vocab_count = 0;
  std::uint64_t vocab_limit = 0;
  std::uint32_t daily_requests_used = 0;  // this and the capacity count the usable keys only
  std::uint32_t daily_requests_capacity = 0;
  std::optional<SlotNumber> active_slot;  // the key that the next request would take
  std::optional<UtcTime> last_run_at;
  std::optional<UtcTime> last_synced_at;
  std::vector<std::string> last_added_terms;
  std::uint64_t total_terms_learned = 0;
  std::optional<std::string> last_error;
};

// Also brings the daily usage in `state` up to today.
HydrogenStatus build_hydrogen_status(HydrogenState& state, const std::vector<ApiKeySlot>& slots,
                                     const AppConfig& config, UtcTime now);

constexpr auto json_form(Of<HydrogenStatus>) {
  using T = HydrogenStatus;
  return record(
      "HydrogenStatus", member("enabled", &T::enabled),
      member("intervalMinutes", &T::interval_minutes),
      member("maxRequestsPerKeyPerDay", &T::max_requests_per_key_per_day),
      member("vocabCount", &T::vocab_count), member("vocabLimit", &T::vocab_limit),
      member("dailyRequestsUsed", &T::daily_requests_used),
      member("dailyRequestsCapacity", &T::daily_requests_capacity),
      member("activeSlot", &T::active_slot), member("lastRunAt", &T::last_run_at),
      member("lastSyncedAt", &T::last_synced_at), member("lastAddedTerms", &T::last_added_terms),
      member("totalTermsLearned", &T::total_terms_learned), member("lastError", &T::last_error));
}

}  // namespace mirel

/*
 * Assembles a snapshot of the learner from its settings, its saved state and the key slots. It
 * asks the slot picker which key would be next, then adds up the day's use and capacity over the
 * usable keys.
 */
#include "core/hydrogen_vocab/hydrogen_status.h"

namespace mirel {

HydrogenStatus build_hydrogen_status(HydrogenState& state, const std::vector<ApiKeySlot>& slots,
                                     const AppConfig& config, UtcTime now) {
  const HydrogenVocabConfig& settings = config.hydrogen_vocab;
  // This has to come before the sums below, because picking also resets counters from another day;
  // otherwise old requests would count as today's.
  const auto next_key =
      pick_hydrogen_slot(state, slots, settings.max_requests_per_key_per_day, format_utc_date(now));
  HydrogenStatus status{.enabled = settings.enabled,
                        .interval_minutes = settings.interval_minutes,
                        .max_requests_per_key_per_day = settings.max_requests_per_key_per_day,
                        .vocab_count = config.custom_vocabulary.size(),
                        .vocab_limit = settings.max_vocabulary_size,
                        .last_run_at = state.last_run_at,
                        .last_synced_at = state.last_synced_at,
                        .last_added_terms = state.last_added_terms,
                        .total_terms_learned = state.total_terms_learned,
                        .last_error = state.last_error};
  if (next_key) status.active_slot = next_key->slot;
  for (const ApiKeySlot& slot : slots) {
    if (!slot.is_usable()) continue;
    status.daily_requests_capacity += settings.max_requests_per_key_per_day;
    // Picking stops at the first key with quota, so later slots may have no entry yet. Those add
    // to the capacity but not to the use: three usable keys with a quota of 20 give a capacity of
    // 60.
    const auto usage = state.daily_usage.find(slot.slot);
    if (usage != state.daily_usage.end()) status.daily_requests_used += usage->second.requests;
  }
  return status;
}

}  // namespace mirel

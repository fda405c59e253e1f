/*
 * Loads and saves the learner's state as JSON and decides which key may make the next request. The
 * daily counters are keyed by slot number and stamped with a date; picking a key first resets the
 * stale ones, so quota is judged on today's numbers. Picking does not count a request: the caller
 * has to book the outcome in the same state.
 */
#include "core/hydrogen_vocab/hydrogen_state.h"

#include "core/base/records.h"

namespace mirel {

static constexpr auto json_form(Of<DailySlotUsage>) {
  using T = DailySlotUsage;
  return record("DailySlotUsage", defaulted("date", &T::date), defaulted("requests", &T::requests),
                defaulted("exhausted", &T::exhausted));
}

static constexpr auto json_form(Of<HydrogenState>) {
  using T = HydrogenState;
  // The quoted names are the ones used in the saved file, so changing one changes the file format.
  return record("HydrogenState", defaulted("lastSyncedAt", &T::last_synced_at),
                defaulted("lastRunAt", &T::last_run_at), defaulted("dailyUsage", &T::daily_usage),
                defaulted("totalTermsLearned", &T::total_terms_learned),
                defaulted("lastAddedTerms", &T::last_added_terms),
                defaulted("lastKeySlot", &T::last_key_slot),
                defaulted("lastError", &T::last_error));
}

CoreResult<HydrogenState> load_hydrogen_state(const fs::path& path) {
  return load_json_file<HydrogenState>(path);
}

CoreResult<> save_hydrogen_state(const HydrogenState& state, const fs::path& path) {
  return save_json_file(state, path);
}

void roll_daily_usage(HydrogenState& state, std::string_view today) {
  for (auto& [slot, usage] : state.daily_usage) {
    // Assigning a whole new value also returns the members not named here to their defaults: 20
    // requests and a set exhausted flag become 0 and false.
    if (usage.date != today) usage = {.date = std::string(today)};
  }
}

std::optional<SlotKey> pick_hydrogen_slot(HydrogenState& state,
                                          const std::vector<ApiKeySlot>& slots,
                                          std::uint32_t max_requests_per_day,
                                          std::string_view today, const TriedSlots& tried) {
  roll_daily_usage(state, today);
  for (const ApiKeySlot& slot : slots) {
    if (!slot.is_usable() || tried.contains(slot.slot)) continue;
    DailySlotUsage& usage = state.daily_usage[slot.slot];
    // An entry that was just created has an empty date. Without this stamp the next roll would
    // take it for another day's and wipe what was booked in between.
    usage.date = today;
    // With a quota of 3, a key with 2 requests is still chosen and one with 3 is not; a quota of 0
    // rules out every key.
    if (!usage.exhausted && usage.requests < max_requests_per_day) {
      return SlotKey{slot.slot, slot.key};
    }
  }
  return std::nullopt;
}

}  // namespace mirel

// What the vocabulary learner, Hydrogen, remembers between its runs: how far it has read the
// history, and how much of each key's daily quota it has spent. `today` is a `format_utc_date`.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/key_pool/key_pool.h"

namespace mirel {

struct DailySlotUsage {
  std::string date;
  std::uint32_t requests = 0;  // the successful ones
  bool exhausted = false;      // the key is left alone for the rest of the day

  bool operator==(const DailySlotUsage&) const = default;
};

struct HydrogenState {
  std::optional<UtcTime> last_synced_at;  // when the newest transcript that was analysed was made
  std::optional<UtcTime> last_run_at;
  std::map<SlotNumber, DailySlotUsage> daily_usage;
  std::uint64_t total_terms_learned = 0;
  std::vector<std::string> last_added_terms;  // by the last run that added any
  std::optional<SlotNumber> last_key_slot;
  std::optional<std::string> last_error;

  bool operator==(const HydrogenState&) const = default;
};

// hydrogen_vocab.json. Without a file the state is empty; a bad file fails with `Io` or `Json`.
CoreResult<HydrogenState> load_hydrogen_state(const fs::path& path);
CoreResult<> save_hydrogen_state(const HydrogenState& state, const fs::path& path);

// Starts afresh the counters that belong to another day.
void roll_daily_usage(HydrogenState& state, std::string_view today);

// The first usable key, not yet tried, that has quota left; its usage for today exists afterwards.
// The learner keeps its own books: a key's health and the pool's strategy play no part.
std::optional<SlotKey> pick_hydrogen_slot(HydrogenState& state,
                                          const std::vector<ApiKeySlot>& slots,
                                          std::uint32_t max_requests_per_day,
                                          std::string_view today, const TriedSlots& tried = {});

}  // namespace mirel

/*
 * Checks the saved state of the vocabulary learner and the status computed from it. The state is
 * read with gaps allowed and written with every member present. Building a status combines the
 * state, the key slots, the settings and the current time, and also writes to the state when a new
 * UTC day begins.
 */
#include "core/hydrogen_vocab/hydrogen_state.h"

#include <gmock/gmock.h>

#include "core/base/records.h"
#include "core/hydrogen_vocab/hydrogen_status.h"
#include "tests/support/temp_dir.h"

namespace mirel {
namespace {

constexpr UtcTime kMidnight = std::chrono::sys_days{2026y / 3 / 14};

TEST(HydrogenState, IsSavedWholeAndReadLeniently) {
  const TempDir dir;
  EXPECT_EQ(load_hydrogen_state(dir / "state.json"), HydrogenState{});
  // The missing members of the usage entry take defaults, the unknown key is dropped, and the time
  // with an offset is written back in UTC.
  const auto state = load_hydrogen_state(dir.write(
      "state.json",
      R"({"lastRunAt": "2026-03-14T06:00:00+06:00", "dailyUsage": {"2": {"requests": 3}}, "x": 1})"));

  ASSERT_TRUE(save_hydrogen_state(state.value(), dir / "state.json"));
  EXPECT_EQ(dir.read("state.json"), R"({
  "lastSyncedAt": null,
  "lastRunAt": "2026-03-14T00:00:00Z",
  "dailyUsage": {
    "2": {
      "date": "",
      "requests": 3,
      "exhausted": false
    }
  },
  "totalTermsLearned": 0,
  "lastAddedTerms": [],
  "lastKeySlot": null,
  "lastError": null
})");
}

TEST(HydrogenStatus, CountsTheUsableKeysOnlyAndStartsAfreshWithTheUtcDay) {
  // Slots 1, 4 and 5 are usable: slot 2 is disabled and slot 3 has a blank key. An Invalid health
  // does not rule out slot 5.
  const std::vector<ApiKeySlot> slots{{.slot = 1, .key = "spent"},
                                      {.slot = 2, .key = "disabled", .enabled = false},
                                      {.slot = 3, .key = " "},
                                      {.slot = 4, .key = "refused"},
                                      {.slot = 5, .key = "fresh", .health = KeyHealth::Invalid}};
  HydrogenState state{.daily_usage = {{1, {"2026-03-13", 20}},
                                      {2, {"2026-03-13", 5}},
                                      {4, {"2026-03-13", 1, true}}},
                      .total_terms_learned = 7,
                      .last_added_terms = {"Docker"}};

  // One nanosecond before midnight is still the 13th. The usable keys have made 20 + 1 = 21
  // requests out of 3 × 20 = 60, and the 5 of the disabled slot do not count. Slot 1 is used up
  // and slot 4 is marked exhausted, so slot 5 is next.
  EXPECT_EQ(to_json(build_hydrogen_status(state, slots, {}, kMidnight - 1ns)),
            R"({"enabled":false,"intervalMinutes":12,"maxRequestsPerKeyPerDay":20,"vocabCount":5,)"
            R"("vocabLimit":1000,"dailyRequestsUsed":21,"dailyRequestsCapacity":60,"activeSlot":5,)"
            R"("lastRunAt":null,"lastSyncedAt":null,"lastAddedTerms":["Docker"],)"
            R"("totalTermsLearned":7,"lastError":null})");

  const HydrogenStatus next_day = build_hydrogen_status(state, slots, {}, kMidnight);
  EXPECT_EQ(next_day.daily_requests_used, 0);
  EXPECT_EQ(next_day.active_slot, 1);
  // Building the status has replaced the old entry with one for the new day, with no requests and
  // no longer exhausted.
  EXPECT_EQ(state.daily_usage[4], DailySlotUsage{"2026-03-14"});

  EXPECT_EQ(build_hydrogen_status(state, default_slots(), {}, kMidnight).active_slot, std::nullopt);
}

}  // namespace
}  // namespace mirel

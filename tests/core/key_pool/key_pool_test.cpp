/*
 * Covers the pool of API key slots: choosing a key by strategy, resting or rejecting keys that
 * fail, editing slots, and the masked view for the pages. Choosing is not a pure query, as it
 * records the use, moves the round-robin cursor and revives keys whose rest is over. The outcome
 * of a request or test is then reported back, which changes what the next choice sees. Time is
 * passed in as an argument, so the tests set it freely around kNow.
 */
#include "core/key_pool/key_pool.h"

#include <gmock/gmock.h>

#include "core/base/records.h"
#include "core/key_pool/key_pool_view.h"

namespace mirel {
namespace {

using enum KeyFailureKind;
using testing::ElementsAre;

constexpr UtcTime kNow = std::chrono::sys_days{2026y / 3 / 14};

class KeyPool : public testing::Test {
 protected:
  KeyPool() {
    // Slots 3 and 5 stay without a key, so each strategy has gaps to pass over.
    for (const SlotNumber number : {1, 2, 4}) slot(number).key = fmt::format("key-{}", number);
  }

  // The number must belong to a slot, because the result of find is dereferenced unchecked.
  ApiKeySlot& slot(SlotNumber number) { return *pool.find(number); }
  SlotNumber chosen(const TriedSlots& tried = {}, UtcTime now = kNow) {
    return select_key(pool, tried, now).value().slot;
  }

  ApiKeyPool pool;
};

TEST_F(KeyPool, PriorityTakesTheLowestSlotThatCanBeUsed) {
  EXPECT_EQ(select_key(pool, {}, kNow), (SlotKey{1, "key-1"}));
  // The choice itself marks the slot as used.
  EXPECT_EQ(slot(1).last_used_at, kNow);
  EXPECT_EQ(chosen({1}), 2);
  slot(1).enabled = false;
  slot(2).health = KeyHealth::Invalid;
  slot(3).key = " ";
  // A key made only of spaces counts as none, so slot 3 is passed over.
  EXPECT_EQ(chosen(), 4);
}

TEST_F(KeyPool, RoundRobinGoesOnFromTheCursorAndWrapsAround) {
  pool.strategy = RotationStrategy::RoundRobin;
  pool.round_robin_cursor = 3;
  // Each call moves the cursor on; after slot 4 the search passes the empty slot 5 and starts
  // again at 1.
  for (const SlotNumber expected : {4, 1, 2, 4}) EXPECT_EQ(chosen(), expected);
}

TEST_F(KeyPool, HealthiestRanksByHealthThenFailuresThenLatency) {
  pool.strategy = RotationStrategy::Healthiest;
  // One success makes slot 2 healthy, which ranks above the untested slots 1 and 4.
  mark_success(pool, 2, 400, kNow);
  EXPECT_EQ(chosen(), 2);

  slot(1).health = KeyHealth::Healthy;
  // Slot 1 has no latency yet and is ranked as if it had 250ms: 249 beats it, and at 250 the tie
  // goes to the lower slot.
  slot(2).latency_ema_ms = 249;
  EXPECT_EQ(chosen(), 2);
  slot(2).latency_ema_ms = 250;
  EXPECT_EQ(chosen(), 1);

  slot(1).latency_ema_ms = 10;
  // One failure outweighs the much better latency of 10ms.
  slot(1).consecutive_failures = 1;
  EXPECT_EQ(chosen(), 2);
}

TEST_F(KeyPool, AFailingKeyRestsLongerEachTimeAndThenComesBack) {
  // The fourth failure rests no longer than the third. The choice at the end of each rest makes
  // the slot healthy again but must not reset its run of failures, or the next rest would be 30s
  // once more.
  for (const auto rest : {30s, 120s, 300s, 300s}) {
    mark_failure(pool, 1, RateLimited, "busy", kNow);
    EXPECT_EQ(chosen({}, kNow + rest - 1ns), 2);
    EXPECT_EQ(chosen({}, kNow + rest), 1);
    EXPECT_EQ(slot(1).health, KeyHealth::Healthy);
  }
  EXPECT_EQ(slot(1).error_count, 4);
}

TEST_F(KeyPool, WhenAllKeysRestTheOneThatIsBackFirstIsTakenButNeverARejectedOne) {
  mark_failure(pool, 1, Transient, "", kNow);
  mark_failure(pool, 2, InvalidAuth, "", kNow);
  // This rest began 20s earlier, so it ends in 10s, while slot 1 still has 30s to go.
  mark_failure(pool, 4, Transient, "", kNow - 20s);
  EXPECT_EQ(chosen(), 4);
  // A slot taken while it still rests is not marked as used.
  EXPECT_EQ(slot(4).last_used_at, std::nullopt);
  EXPECT_EQ(chosen({4}), 1);
  // Slot 2 was rejected and is not offered even as the last resort. With no enabled key at all,
  // the error is a different one.
  EXPECT_EQ(select_key(pool, {1, 4}, kNow).error().kind, CoreError::AllKeysUnavailable);

  for (ApiKeySlot& each : pool.slots) each.enabled = false;
  EXPECT_EQ(select_key(pool, {}, kNow).error().kind, CoreError::NoApiKeys);
}

TEST_F(KeyPool, ASuccessClearsTheFailuresAndSmoothsTheLatency) {
  mark_success(pool, 1, 100, kNow);
  mark_failure(pool, 1, Transient, "timed out", kNow);
  // The new latency is 0.7 × 100 + 0.3 × 203 = 130.9, cut to 130. The cooldown, error text and run
  // of failures are cleared, but the total error count stays.
  mark_success(pool, 1, 203, kNow + 1s);
  EXPECT_EQ(slot(1), (ApiKeySlot{.slot = 1,
                                 .label = "Key #1",
                                 .key = "key-1",
                                 .health = KeyHealth::Healthy,
                                 .latency_ema_ms = 130,
                                 .success_count = 2,
                                 .error_count = 1,
                                 .last_used_at = kNow + 1s}));
}

TEST_F(KeyPool, APassedTestRevivesARejectedKeyWithoutCountingAsUse) {
  slot(1).latency_ema_ms = 900;
  // Without a failure kind or message, the test counts as a passing fault with a 30s rest and a
  // standard text.
  record_test_result(pool, 1, false, {}, {}, {}, kNow);
  EXPECT_EQ(slot(1).last_error, "Verification failed");
  EXPECT_EQ(slot(1).cooldown_until, kNow + 30s);
  record_test_result(pool, 1, false, {}, InvalidAuth, "rejected", kNow);
  EXPECT_EQ(slot(1).health, KeyHealth::Invalid);
  // A rejected key has no rest to wait out, so the earlier cooldown is removed.
  EXPECT_EQ(slot(1).cooldown_until, std::nullopt);

  // The measured 80ms replaces the old 900 instead of being averaged with it. Neither the success
  // count nor the last use changes, while both failed tests were counted as errors.
  record_test_result(pool, 1, true, 80, {}, {}, kNow + 1s);
  EXPECT_EQ(slot(1), (ApiKeySlot{.slot = 1,
                                 .label = "Key #1",
                                 .key = "key-1",
                                 .health = KeyHealth::Healthy,
                                 .latency_ema_ms = 80,
                                 .error_count = 2,
                                 .last_tested_at = kNow + 1s}));
}

TEST_F(KeyPool, OnlyADifferentKeyStartsAfresh) {
  mark_success(pool, 1, 100, kNow);
  mark_failure(pool, 1, Transient, "timed out", kNow);
  const ApiKeySlot before = slot(1);
  // The key is compared after trimming, a blank label keeps the old one, and no value for enabled
  // leaves it alone, so nothing changes.
  ASSERT_TRUE(update_slot(pool, 1, " key-1 ", "   ", std::nullopt));
  EXPECT_EQ(slot(1), before);

  // A new key loses the health, latency and failures of the old one. The totals and the last use
  // belong to the slot and stay.
  ApiKeySlot fresh{.slot = 1,
                   .label = "Work",
                   .key = "new",
                   .enabled = false,
                   .success_count = 1,
                   .error_count = 1,
                   .last_used_at = kNow};
  ASSERT_TRUE(update_slot(pool, 1, " new\n", " Work ", false));
  EXPECT_EQ(slot(1), fresh);

  mark_failure(pool, 1, InvalidAuth, "rejected", kNow);
  // Clearing removes the key and its health but keeps the label, the disabled state and the
  // totals.
  ASSERT_TRUE(clear_slot(pool, 1));
  fresh.key = "";
  fresh.error_count = 2;
  EXPECT_EQ(slot(1), fresh);
}

TEST_F(KeyPool, ANumberThatNoSlotHasChangesNothing) {
  const ApiKeyPool before = pool;
  // Slots are numbered from 1, so 0 and 6 lie just outside. Reports for them are ignored; only
  // editing returns a failure.
  for (const SlotNumber number : {0, 6}) {
    mark_success(pool, number, 1, kNow);
    mark_failure(pool, number, Transient, "", kNow);
    record_test_result(pool, number, true, 1, {}, {}, kNow);
    EXPECT_FALSE(clear_slot(pool, number));
    EXPECT_EQ(core_error_text(update_slot(pool, number, "key", {}, {}).error()),
              "Configuration error: Slot must be 1..=5");
  }
  EXPECT_EQ(pool, before);
}

TEST_F(KeyPool, ThePagesSeeEachSlotWithItsKeyMasked) {
  slot(1).key = "AIzaSyTheSecretPart1234";
  mark_success(pool, 1, 80, kNow);
  mark_failure(pool, 1, Transient, "timed out", kNow + 500ms);
  // One slot keeps the expected text short.
  pool.slots.resize(1);
  EXPECT_EQ(to_json(key_pool_snapshot(pool, kNow)),
            fmt::format(R"({{"strategy":"priority","slots":[{0}],"keys":[{0}],)"
                        R"("configuredCount":1,"healthyCount":0}})",
                        R"j({"slot":1,"label":"Key #1","maskedKey":"AIzaSy••••1234",)j"
                        R"j("keyFormat":"AI Studio (AIza)","hasKey":true,"enabled":true,)j"
                        R"("health":"cooldown","latencyEmaMs":80,"successCount":1,"errorCount":1,)"
                        R"("cooldownRemainingSecs":30,"lastUsedAt":"2026-03-14T00:00:00Z",)"
                        R"("lastTestedAt":null,"lastError":"timed out"})"));
}

TEST_F(KeyPool, CountsLeaveOutDisabledKeysAndTakeARestAboutToEndAsOver) {
  for (const SlotNumber number : {1, 2, 4}) mark_success(pool, number, 100 * number, kNow);
  // Of the 30s rest 0.4s remain, which is no whole second, so the slot counts as healthy.
  mark_failure(pool, 1, Transient, "", kNow - 29'600ms);
  mark_failure(pool, 4, Transient, "", kNow - 31s);
  slot(2).enabled = false;

  const KeyPoolSnapshot snapshot = key_pool_snapshot(pool, kNow);
  EXPECT_EQ(snapshot.configured_count, 2);
  EXPECT_EQ(snapshot.healthy_count, 2);
  EXPECT_THAT(healthy_slot_latencies(snapshot.slots), ElementsAre(100, 400));
  // The snapshot revives only slot 4, whose rest has really ended; slot 1 is counted as healthy
  // but keeps its cooldown in the pool.
  EXPECT_EQ(slot(1).health, KeyHealth::Cooldown);
  EXPECT_EQ(slot(4).health, KeyHealth::Healthy);
  // Unlike the configured count, this includes the disabled slot 2.
  EXPECT_EQ(slots_with_keys(pool.slots).size(), 3);
}

}  // namespace
}  // namespace mirel

/*
 * Picks the key for the next connection attempt. Expired cooldowns are ended first, then the
 * usable slots not yet tried are split into ready and resting ones. The pool's strategy chooses
 * among the ready; if there are none, the resting key whose cooldown ends first is used. The
 * helpers that choose need at least one candidate, which `select_key` checks before calling them.
 */
#include <algorithm>
#include <tuple>

#include "core/key_pool/key_pool.h"

namespace mirel {
namespace {

// What a key that was never measured is taken to need.
constexpr std::uint64_t kAssumedLatencyMs = 250;

// In slot order, which therefore settles every tie.
using Candidates = std::vector<ApiKeySlot*>;

int health_rank(KeyHealth health) {
  switch (health) {
    case KeyHealth::Healthy: return 0;
    case KeyHealth::Untested: return 1;
    case KeyHealth::Cooldown: return 2;
    case KeyHealth::Invalid: return 3;
  }
  // A new `KeyHealth` value needs its own case above, because reaching this point is undefined
  // behaviour.
  std::unreachable();
}

ApiKeySlot& healthiest(const Candidates& candidates) {
  return *std::ranges::min(candidates, {}, [](const ApiKeySlot* slot) {
    // Tuples compare from left to right, so latency matters only between equal health and equal
    // failure counts. There an unmeasured key, taken as 250 ms, beats one measured at 300 and
    // loses to one at 200.
    return std::tuple(health_rank(slot->health), slot->consecutive_failures,
                      slot->latency_ema_ms.value_or(kAssumedLatencyMs));
  });
}

ApiKeySlot& next_in_turn(const Candidates& candidates, SlotNumber& cursor) {
  // The search relies on slot order. The cursor is a slot number, not an index, so it still works
  // when candidates drop out: with slots 1, 2 and 4, cursor 2 leads to 4, and cursor 4 wraps round
  // to 1.
  const auto later = std::ranges::upper_bound(candidates, cursor, {}, &ApiKeySlot::slot);
  ApiKeySlot& next = later == candidates.end() ? *candidates.front() : **later;
  cursor = next.slot;
  return next;
}

ApiKeySlot& choose(ApiKeyPool& pool, const Candidates& candidates) {
  switch (pool.strategy) {
    case RotationStrategy::Healthiest: return healthiest(candidates);
    case RotationStrategy::RoundRobin: return next_in_turn(candidates, pool.round_robin_cursor);
    case RotationStrategy::Priority: return *candidates.front();
  }
  std::unreachable();
}

}  // namespace

void expire_cooldowns(ApiKeyPool& pool, UtcTime now) {
  for (ApiKeySlot& slot : pool.slots) {
    // A cooldown without an end time is over too, since an empty optional compares as less than
    // any time.
    if (slot.health == KeyHealth::Cooldown && slot.cooldown_until <= now) {
      slot.health = KeyHealth::Healthy;
      slot.cooldown_until.reset();
    }
  }
}

CoreResult<SlotKey> select_key(ApiKeyPool& pool, const TriedSlots& tried, UtcTime now) {
  if (!pool.has_usable_key()) return core_failure(CoreError::NoApiKeys);
  expire_cooldowns(pool, now);

  Candidates ready;
  Candidates resting;
  for (ApiKeySlot& slot : pool.slots) {
    if (slot.is_usable() && slot.health != KeyHealth::Invalid && !tried.contains(slot.slot)) {
      (slot.cooldown_until > now ? resting : ready).push_back(&slot);
    }
  }
  if (!ready.empty()) {
    ApiKeySlot& chosen = choose(pool, ready);
    chosen.last_used_at = now;
    return SlotKey{chosen.slot, chosen.key};
  }
  if (!resting.empty()) {
    // Every resting slot has an end time, or it would not have compared as later than `now`. This
    // way out neither consults the strategy nor moves the round-robin cursor.
    const ApiKeySlot* soonest = std::ranges::min(resting, {}, &ApiKeySlot::cooldown_until);
    return SlotKey{soonest->slot, soonest->key};
  }
  return core_failure(
      CoreError::AllKeysUnavailable,
      "All configured keys are disabled, invalid, or already failed in this session.");
}

}  // namespace mirel

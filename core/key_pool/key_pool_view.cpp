/*
 * Turns pool slots into views that carry a masked key, and sums them up in a snapshot. Each view
 * is computed for one given moment, so the caller's `now` decides which cooldowns still count. The
 * snapshot first ends expired cooldowns in the pool, then builds the views, and takes both counts
 * from those views.
 */
#include "core/key_pool/key_pool_view.h"

#include <algorithm>

#include "core/key_pool/api_key.h"

namespace mirel {
namespace {

ApiKeySlotView view_of(const ApiKeySlot& slot, UtcTime now) {
  // An empty `cooldown_until` compares as earlier than any time and gives 0. The division drops
  // fractions: 61.9 s left shows as 61, and 0.4 s as 0.
  const std::int64_t remaining_secs =
      slot.cooldown_until > now ? (*slot.cooldown_until - now) / 1s : 0;
  // `slot_views` takes a const pool and cannot end cooldowns there, so a rest that is over is
  // translated here. This includes the last fraction of a second, which already shows as healthy.
  const bool has_rested = slot.health == KeyHealth::Cooldown && remaining_secs == 0;
  return {.slot = slot.slot,
          .label = slot.label,
          .masked_key = mask_key(slot.key),
          .key_format = std::string(key_format(slot.key)),
          .has_key = slot.has_key(),
          .enabled = slot.enabled,
          .health = has_rested ? KeyHealth::Healthy : slot.health,
          .latency_ema_ms = slot.latency_ema_ms,
          .success_count = slot.success_count,
          .error_count = slot.error_count,
          .cooldown_remaining_secs = remaining_secs,
          .last_used_at = slot.last_used_at,
          .last_tested_at = slot.last_tested_at,
          .last_error = slot.last_error};
}

bool is_configured(const ApiKeySlotView& view) { return view.has_key && view.enabled; }

bool is_healthy(const ApiKeySlotView& view) {
  return is_configured(view) && view.health == KeyHealth::Healthy;
}

}  // namespace

KeyPoolSnapshot key_pool_snapshot(ApiKeyPool& pool, UtcTime now) {
  expire_cooldowns(pool, now);
  KeyPoolSnapshot snapshot{.strategy = pool.strategy, .slots = slot_views(pool, now)};
  snapshot.configured_count = std::ranges::count_if(snapshot.slots, is_configured);
  snapshot.healthy_count = std::ranges::count_if(snapshot.slots, is_healthy);
  return snapshot;
}

std::vector<ApiKeySlotView> slot_views(const ApiKeyPool& pool, UtcTime now) {
  std::vector<ApiKeySlotView> views;
  for (const ApiKeySlot& slot : pool.slots) views.push_back(view_of(slot, now));
  return views;
}

std::vector<std::uint64_t> healthy_slot_latencies(const std::vector<ApiKeySlotView>& views) {
  std::vector<std::uint64_t> latencies;
  for (const ApiKeySlotView& view : views) {
    // The second test asks whether a measurement exists, so a measured 0 ms is kept.
    if (is_healthy(view) && view.latency_ema_ms) latencies.push_back(*view.latency_ema_ms);
  }
  return latencies;
}

}  // namespace mirel

// The key pool as the pages see it: without a whole key in it.
#pragma once

#include "core/key_pool/key_pool.h"

namespace mirel {

struct ApiKeySlotView {
  SlotNumber slot = 0;
  std::string label;
  std::string masked_key;
  std::string key_format;
  bool has_key = false;
  bool enabled = false;
  KeyHealth health = KeyHealth::Untested;
  std::optional<std::uint64_t> latency_ema_ms;
  std::uint64_t success_count = 0;
  std::uint64_t error_count = 0;
  std::int64_t cooldown_remaining_secs = 0;
  std::optional<UtcTime> last_used_at;
  std::optional<UtcTime> last_tested_at;
  std::optional<std::string> last_error;
};

struct KeyPoolSnapshot {
  RotationStrategy strategy = RotationStrategy::Priority;
  std::vector<ApiKeySlotView> slots;
  std::uint64_t configured_count = 0;  // enabled slots that hold a key
  std::uint64_t healthy_count = 0;     // the healthy ones among them
};

// Also ends the cooldowns in `pool` that are over.
KeyPoolSnapshot key_pool_snapshot(ApiKeyPool& pool, UtcTime now);
std::vector<ApiKeySlotView> slot_views(const ApiKeyPool& pool, UtcTime now);
// In milliseconds, of the enabled healthy keys that have been measured.
std::vector<std::uint64_t> healthy_slot_latencies(const std::vector<ApiKeySlotView>& views);

constexpr auto json_form(Of<ApiKeySlotView>) {
  using T = ApiKeySlotView;
  return record("ApiKeySlotView", member("slot", &T::slot), member("label", &T::label),
                member("maskedKey", &T::masked_key), member("keyFormat", &T::key_format),
                member("hasKey", &T::has_key), member("enabled", &T::enabled),
                member("health", &T::health), member("latencyEmaMs", &T::latency_ema_ms),
                member("successCount", &T::success_count), member("errorCount", &T::error_count),
                member("cooldownRemainingSecs", &T::cooldown_remaining_secs),
                member("lastUsedAt", &T::last_used_at), member("lastTestedAt", &T::last_tested_at),
                member("lastError", &T::last_error));
}

// The pages know the list of slots under two names.
constexpr auto json_form(Of<KeyPoolSnapshot>) {
  using T = KeyPoolSnapshot;
  return record("KeyPoolSnapshot", member("strategy", &T::strategy), member("slots", &T::slots),
                member("keys", &T::slots), member("configuredCount", &T::configured_count),
                member("healthyCount", &T::healthy_count));
}

}  // namespace mirel

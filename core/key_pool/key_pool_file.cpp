/*
 * Reads the key pool from a JSON file and writes it back, keys in full. Loading does not take the
 * stored slot list as it stands: it starts from the default slots and lays each stored slot over
 * the one with the same number, so the pool in memory keeps its standard layout.
 */
#include "core/base/records.h"
#include "core/key_pool/key_pool.h"

namespace mirel {

// Known to this file alone, so that no other code can write a whole key as JSON.
static constexpr auto json_form(Of<ApiKeySlot>) {
  using T = ApiKeySlot;
  return record("ApiKeySlot", member("slot", &T::slot), member("label", &T::label),
                member("key", &T::key), member("enabled", &T::enabled),
                member("health", &T::health), member("latencyEmaMs", &T::latency_ema_ms),
                member("successCount", &T::success_count), member("errorCount", &T::error_count),
                member("consecutiveFailures", &T::consecutive_failures),
                member("cooldownUntil", &T::cooldown_until), member("lastUsedAt", &T::last_used_at),
                member("lastTestedAt", &T::last_tested_at), member("lastError", &T::last_error));
}

static constexpr auto json_form(Of<ApiKeyPool>) {
  using T = ApiKeyPool;
  return record("ApiKeyPool", member("strategy", &T::strategy),
                member("roundRobinCursor", &T::round_robin_cursor), member("slots", &T::slots));
}

CoreResult<ApiKeyPool> load_key_pool(const fs::path& path) {
  auto pool = load_json_file<ApiKeyPool>(path);
  if (!pool) return pool;
  // The file may list any slots, in any order.
  for (ApiKeySlot& stored : std::exchange(pool->slots, default_slots())) {
    // A stored slot whose number has no default counterpart is dropped, and a default slot the
    // file does not mention stays as it is. If a number occurs twice, the later entry wins.
    if (ApiKeySlot* place = pool->find(stored.slot)) *place = std::move(stored);
  }
  return pool;
}

CoreResult<> save_key_pool(const ApiKeyPool& pool, const fs::path& path) {
  return save_json_file(pool, path);
}

}  // namespace mirel

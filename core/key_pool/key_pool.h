// The user's API keys, how each has fared, and which to use next. These functions work on a pool
// that the caller has to itself; the program's one shared pool is in a `KeyStore` (key_store.h).
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/base/files.h"
#include "core/base/json_form.h"
#include "core/base/time.h"
#include "core/key_pool/key_failure.h"

namespace mirel {

// Slots are numbered from 1.
using SlotNumber = std::uint64_t;
inline constexpr SlotNumber kSlotCount = 5;

enum class RotationStrategy { Healthiest, RoundRobin, Priority };

// An `Invalid` key is not chosen again until it passes a test or is replaced.
enum class KeyHealth { Untested, Healthy, Cooldown, Invalid };

struct ApiKeySlot {
  SlotNumber slot = 0;
  std::string label;
  std::string key;
  bool enabled = true;
  KeyHealth health = KeyHealth::Untested;
  std::optional<std::uint64_t> latency_ema_ms;
  std::uint64_t success_count = 0;
  std::uint64_t error_count = 0;
  std::uint32_t consecutive_failures = 0;
  std::optional<UtcTime> cooldown_until;
  std::optional<UtcTime> last_used_at;
  std::optional<UtcTime> last_tested_at;
  std::optional<std::string> last_error;

  bool has_key() const;
  bool is_usable() const { return enabled && has_key(); }
  bool operator==(const ApiKeySlot&) const = default;
};

std::vector<ApiKeySlot> default_slots();

struct ApiKeyPool {
  RotationStrategy strategy = RotationStrategy::Priority;
  SlotNumber round_robin_cursor = 0;                // the slot that round robin chose last
  std::vector<ApiKeySlot> slots = default_slots();  // always all of them, in order

  // Null for a number that no slot has.
  ApiKeySlot* find(SlotNumber slot);
  bool has_usable_key() const;
  bool operator==(const ApiKeyPool&) const = default;
};

// A key as it is stored, and where.
struct SlotKey {
  SlotNumber slot = 0;
  std::string key;

  bool operator==(const SlotKey&) const = default;
};

using TriedSlots = std::set<SlotNumber>;

// keys.json. Without a file the pool is the default one; a bad file fails with `Io` or `Json`.
CoreResult<ApiKeyPool> load_key_pool(const fs::path& path);
CoreResult<> save_key_pool(const ApiKeyPool& pool, const fs::path& path);

// Chooses by the pool's strategy among the keys not yet tried. When all of those are resting, it
// takes the one whose rest ends first. Fails with `NoApiKeys` or `AllKeysUnavailable`.
CoreResult<SlotKey> select_key(ApiKeyPool& pool, const TriedSlots& tried, UtcTime now);
void expire_cooldowns(ApiKeyPool& pool, UtcTime now);
// Disabled slots included.
std::vector<SlotKey> slots_with_keys(const std::vector<ApiKeySlot>& slots);

// These three ignore a number that no slot has.
void mark_success(ApiKeyPool& pool, SlotNumber slot, std::uint64_t latency_ms, UtcTime now);
void mark_failure(ApiKeyPool& pool, SlotNumber slot, KeyFailureKind kind, std::string message,
                  UtcTime now);
void record_test_result(ApiKeyPool& pool, SlotNumber slot, bool ok,
                        std::optional<std::uint64_t> latency_ms, std::optional<KeyFailureKind> kind,
                        std::optional<std::string> message, UtcTime now);

// These two fail with `Config` for a number that no slot has. A different key starts out untested;
// a blank label is ignored.
CoreResult<> update_slot(ApiKeyPool& pool, SlotNumber slot, std::string_view key,
                         const std::optional<std::string>& label, std::optional<bool> enabled);
CoreResult<> clear_slot(ApiKeyPool& pool, SlotNumber slot);
// The detail of that failure.
std::string slot_range_text();

constexpr auto json_form(Of<RotationStrategy>) {
  using enum RotationStrategy;
  return names<RotationStrategy>(
      {{"healthiest", Healthiest}, {"round_robin", RoundRobin}, {"priority", Priority}});
}

constexpr auto json_form(Of<KeyHealth>) {
  using enum KeyHealth;
  return names<KeyHealth>(
      {{"untested", Untested}, {"healthy", Healthy}, {"cooldown", Cooldown}, {"invalid", Invalid}});
}

}  // namespace mirel

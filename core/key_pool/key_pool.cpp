/*
 * Keeps the record of each key slot up to date as keys are used, tested, edited and cleared. The
 * operations look up a slot by number and change it in place; success and failure drive its
 * health, its failure streak and the time until which it rests. Resetting that record is shared
 * between a success, a passed test and a change of key, so these cannot drift apart.
 */
#include "core/key_pool/key_pool.h"

#include <algorithm>
#include <array>

#include "core/base/text.h"

namespace mirel {
namespace {

// A failing key rests longer each time, so a dead key stops delaying dictations.
constexpr std::array kCooldowns{30s, 120s, 300s};

std::chrono::seconds cooldown_after(std::uint32_t failures) {
  // One failure gives 30 s, two give 120 s, three or more give 300 s. The lower bound of 1 keeps a
  // count of 0 from wrapping round to a huge index.
  return kCooldowns[std::clamp<std::size_t>(failures, 1, kCooldowns.size()) - 1];
}

// The new sample weighs 30 percent and the old average 70, in whole numbers rounded down: an
// average of 200 and a sample of 400 give 260. The first sample is taken as it is.
std::uint64_t smoothed(std::optional<std::uint64_t> average, std::uint64_t sample) {
  return average ? (3 * sample + 7 * *average) / 10 : sample;
}

void forget_failures(ApiKeySlot& slot, KeyHealth health) {
  slot.health = health;
  slot.consecutive_failures = 0;
  slot.cooldown_until.reset();
  slot.last_error.reset();
}

void replace_key(ApiKeySlot& slot, std::string_view key) {
  slot.key = key;
  // The latency was measured with the old key and says nothing about the new one. The label, the
  // enabled switch and the total counts stay with the slot.
  slot.latency_ema_ms.reset();
  forget_failures(slot, KeyHealth::Untested);
}

}  // namespace

bool ApiKeySlot::has_key() const { return !is_blank(key); }

std::vector<ApiKeySlot> default_slots() {
  std::vector<ApiKeySlot> slots;
  for (SlotNumber slot = 1; slot <= kSlotCount; ++slot) {
    slots.push_back({.slot = slot, .label = fmt::format("Key #{}", slot)});
  }
  return slots;
}

ApiKeySlot* ApiKeyPool::find(SlotNumber slot) {
  // This relies on the slots being complete and in order, with slot 1 at index 0. Zero has to be
  // excluded, because subtracting 1 from it would wrap.
  return slot >= 1 && slot <= slots.size() ? &slots[slot - 1] : nullptr;
}

bool ApiKeyPool::has_usable_key() const {
  return std::ranges::any_of(slots, &ApiKeySlot::is_usable);
}

std::vector<SlotKey> slots_with_keys(const std::vector<ApiKeySlot>& slots) {
  std::vector<SlotKey> keys;
  for (const ApiKeySlot& slot : slots) {
    if (slot.has_key()) keys.push_back({slot.slot, slot.key});
  }
  return keys;
}

void mark_success(ApiKeyPool& pool, SlotNumber slot, std::uint64_t latency_ms, UtcTime now) {
  ApiKeySlot* const used = pool.find(slot);
  if (!used) return;
  forget_failures(*used, KeyHealth::Healthy);
  ++used->success_count;
  used->last_used_at = now;
  // The reset above leaves the latency alone, so the average carries on across failures.
  used->latency_ema_ms = smoothed(used->latency_ema_ms, latency_ms);
}

void mark_failure(ApiKeyPool& pool, SlotNumber slot, KeyFailureKind kind, std::string message,
                  UtcTime now) {
  ApiKeySlot* const failed = pool.find(slot);
  if (!failed) return;
  ++failed->error_count;
  // The streak must grow before the rest is computed from it, so that the first failure counts as
  // 1.
  ++failed->consecutive_failures;
  failed->last_error = std::move(message);
  if (kind == KeyFailureKind::InvalidAuth) {
    failed->health = KeyHealth::Invalid;
    // An invalid key gets no end of rest, since waiting does not mend it.
    failed->cooldown_until.reset();
  } else {
    failed->health = KeyHealth::Cooldown;
    failed->cooldown_until = now + cooldown_after(failed->consecutive_failures);
  }
}

void record_test_result(ApiKeyPool& pool, SlotNumber slot, bool ok,
                        std::optional<std::uint64_t> latency_ms, std::optional<KeyFailureKind> kind,
                        std::optional<std::string> message, UtcTime now) {
  ApiKeySlot* const tested = pool.find(slot);
  if (!tested) return;
  tested->last_tested_at = now;
  if (ok) {
    forget_failures(*tested, KeyHealth::Healthy);
    // A test replaces the average instead of blending into it, and does not add to the success
    // count. A failed test, by contrast, counts like any other failure.
    if (latency_ms) tested->latency_ema_ms = latency_ms;
  } else {
    mark_failure(pool, slot, kind.value_or(KeyFailureKind::Transient),
                 std::move(message).value_or("Verification failed"), now);
  }
}

CoreResult<> update_slot(ApiKeyPool& pool, SlotNumber slot, std::string_view key,
                         const std::optional<std::string>& label, std::optional<bool> enabled) {
  ApiKeySlot* const changed = pool.find(slot);
  if (!changed) return core_failure(CoreError::Config, slot_range_text());
  // Submitting the same key again, even with blanks around it, keeps its health and latency. A
  // blank key differs from a stored one and so empties the slot.
  if (trim(key) != changed->key) replace_key(*changed, trim(key));
  if (label && !is_blank(*label)) changed->label = trim(*label);
  if (enabled) changed->enabled = *enabled;
  return {};
}

CoreResult<> clear_slot(ApiKeyPool& pool, SlotNumber slot) {
  ApiKeySlot* const cleared = pool.find(slot);
  if (!cleared) return core_failure(CoreError::Config, slot_range_text());
  // An empty key is what makes a slot unusable here; the slot itself must stay, as lookup goes by
  // position.
  replace_key(*cleared, "");
  return {};
}

std::string slot_range_text() { return fmt::format("Slot must be 1..={}", kSlotCount); }

}  // namespace mirel

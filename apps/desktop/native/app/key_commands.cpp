#include "app/key_commands.h"

#include <algorithm>

#include "core/base/async.h"
#include "core/base/sender.h"
#include "core/base/text.h"

namespace mirel {
namespace {

template <class Use>
std::invoke_result_t<Use, ApiKeyPool&> with_pool(AppState& state, Use use) {
  const auto pool = state.key_pool.lock();
  if (!pool) return failure(kKeyPoolPoisoned);
  return use(*pool);
}

Result<> as_text_result(const CoreResult<>& result) {
  if (!result) return std::unexpected(core_error_text(result.error()));
  return {};
}

Result<KeyPoolSnapshot> change_pool(AppState& state,
                                    const std::function<Result<>(ApiKeyPool&)>& change) {
  if (const auto changed = with_pool(state, change); !changed) {
    return std::unexpected(changed.error());
  }
  if (const auto saved = state.key_pool.save(); !saved) {
    return failure_from("Failed to persist keys", saved);
  }
  return state.emit_keys_updated();
}

struct TestedKey {
  std::string key;
  KeyTestResult result;
};

Task<> run_test(const SpeechService& speech, SlotKey key, Sender<TestedKey> done) {
  KeyTestResult result = co_await test_api_key(speech, key.slot, key.key);
  done.send({std::move(key.key), std::move(result)});
}

// The user may have put another key into the slot while its former key was being tested.
bool book_result(ApiKeyPool& pool, const TestedKey& tested, UtcTime now) {
  const KeyTestResult& result = tested.result;
  if (is_blank(tested.key) || pool.find(result.slot)->key != tested.key) return false;
  record_test_result(pool, result.slot, result.ok, result.latency_ms, result.failure_kind,
                     result.ok ? std::nullopt : std::optional(result.message), now);
  return true;
}

// Tests the keys at the same time; the results are in the order of the slots.
Task<Result<std::vector<KeyTestResult>>> test_keys(AppState& state, const SpeechService& speech,
                                                   std::vector<SlotKey> keys) {
  const Mailbox<TestedKey> finished(speech.runtime);
  {
    const Sender<TestedKey> done(finished);
    for (const SlotKey& key : keys) speech.runtime.spawn(run_test(speech, key, done));
  }
  std::vector<TestedKey> tests;
  while (auto tested = co_await finished.receive()) tests.push_back(std::move(*tested));
  std::ranges::sort(tests, {}, [](const TestedKey& tested) { return tested.result.slot; });

  const UtcTime now = speech.runtime.utc_now();
  bool any_booked = false;
  auto results = with_pool(state, [&](ApiKeyPool& pool) -> Result<std::vector<KeyTestResult>> {
    std::vector<KeyTestResult> in_order;
    for (const TestedKey& tested : tests) {
      any_booked |= book_result(pool, tested, now);
      in_order.push_back(tested.result);
    }
    return in_order;
  });
  if (any_booked) state.key_pool.save_in_background();
  state.emit_keys_updated();
  co_return results;
}

}  // namespace

Result<KeyPoolSnapshot> set_api_key(AppState& state, SlotNumber slot,
                                    const std::optional<std::string>& key,
                                    const std::optional<std::string>& label,
                                    std::optional<bool> enabled) {
  return change_pool(state, [&](ApiKeyPool& pool) -> Result<> {
    if (key && !is_blank(*key))
      return as_text_result(update_slot(pool, slot, *key, label, enabled));
    const ApiKeySlot* stored = pool.find(slot);
    if (!stored) return std::unexpected(slot_range_text());
    return as_text_result(update_slot(pool, slot, std::string(stored->key), label, enabled));
  });
}

Result<KeyPoolSnapshot> clear_api_key(AppState& state, SlotNumber slot) {
  return change_pool(state,
                     [&](ApiKeyPool& pool) { return as_text_result(clear_slot(pool, slot)); });
}

Result<KeyPoolSnapshot> set_rotation_strategy(AppState& state, RotationStrategy strategy) {
  return change_pool(state, [&](ApiKeyPool& pool) {
    pool.strategy = strategy;
    return Result<>();
  });
}

Task<Result<KeyTestResult>> test_api_key_slot(AppState& state, const SpeechService& speech,
                                              SlotNumber slot) {
  auto keys = with_pool(state, [&](ApiKeyPool& pool) -> Result<std::vector<SlotKey>> {
    const ApiKeySlot* stored = pool.find(slot);
    if (!stored) return failure("Invalid slot {}; expected 1..={}", slot, kSlotCount);
    return std::vector{SlotKey{slot, stored->key}};
  });
  if (!keys) co_return std::unexpected(keys.error());
  const auto results = co_await test_keys(state, speech, std::move(*keys));
  if (!results) co_return std::unexpected(results.error());
  co_return results->at(0);
}

Task<Result<std::vector<KeyTestResult>>> test_all_api_keys(AppState& state,
                                                           const SpeechService& speech) {
  auto keys = with_pool(state, [](ApiKeyPool& pool) {
    return Result<std::vector<SlotKey>>(slots_with_keys(pool.slots));
  });
  if (!keys) co_return std::unexpected(keys.error());
  if (keys->empty()) co_return std::vector<KeyTestResult>();
  co_return co_await test_keys(state, speech, std::move(*keys));
}

}  // namespace mirel

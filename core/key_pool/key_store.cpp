#include "core/key_pool/key_store.h"

#include <atomic>

#include "core/base/runtime.h"

namespace mirel {

struct KeyStore::Shared {
  Shared(Runtime& owner, ApiKeyPool initial, fs::path file)
      : runtime(owner), pool(std::move(initial)), path(std::move(file)) {}

  Runtime& runtime;
  Guarded<ApiKeyPool> pool;
  const fs::path path;
  std::mutex saving;
  // Set while a background save has yet to copy the pool, and so will carry any change made now.
  std::atomic<bool> save_is_due = false;
};

KeyStore::KeyStore(Runtime& runtime, ApiKeyPool pool, fs::path path)
    : shared_(std::make_shared<Shared>(runtime, std::move(pool), std::move(path))) {}

Guarded<ApiKeyPool>::Access KeyStore::lock() const { return shared_->pool.lock(); }

CoreResult<SlotKey> KeyStore::select_key(const TriedSlots& tried) const {
  const auto pool = lock();
  if (!pool) return core_failure(CoreError::Config, kKeyPoolPoisoned);
  return mirel::select_key(*pool, tried, shared_->runtime.utc_now());
}

Result<KeyPoolSnapshot> KeyStore::snapshot() const {
  const auto pool = lock();
  if (!pool) return std::unexpected(kKeyPoolPoisoned);
  return key_pool_snapshot(*pool, shared_->runtime.utc_now());
}

void KeyStore::record_success(SlotNumber slot, std::uint64_t latency_ms) const {
  if (const auto pool = lock()) mark_success(*pool, slot, latency_ms, shared_->runtime.utc_now());
  save_in_background();
}

void KeyStore::record_failure(SlotNumber slot, KeyFailureKind kind, std::string message) const {
  if (const auto pool = lock()) {
    mark_failure(*pool, slot, kind, std::move(message), shared_->runtime.utc_now());
  }
  save_in_background();
}

CoreResult<> KeyStore::save() const {
  // The copy is taken only once it is this save's turn, so an older state never overtakes a newer.
  const std::lock_guard turn(shared_->saving);
  shared_->save_is_due = false;
  const auto pool = shared_->pool.copy();
  if (!pool) return core_failure(CoreError::Config, kKeyPoolPoisoned);
  return save_key_pool(*pool, shared_->path);
}

void KeyStore::save_in_background() const {
  if (shared_->save_is_due.exchange(true)) return;
  shared_->runtime.post_blocking([store = *this] { std::ignore = store.save(); });
}

}  // namespace mirel

#pragma once

#include <memory>

#include "core/base/guarded.h"
#include "core/key_pool/key_pool.h"
#include "core/key_pool/key_pool_view.h"

namespace mirel {

class Runtime;

inline constexpr char kKeyPoolPoisoned[] = "Key pool lock poisoned";

// The program's one key pool, and keys.json, which follows it. Copies share the pool, and any
// thread may call. The pool is never locked while the file is written, so only `save` ever waits
// for the disk.
class KeyStore {
 public:
  KeyStore(Runtime& runtime, ApiKeyPool pool, fs::path path);

  // For anything not offered below. Release it before calling another member.
  Guarded<ApiKeyPool>::Access lock() const;

  // A poisoned lock fails with `Config`.
  CoreResult<SlotKey> select_key(const TriedSlots& tried) const;
  // A poisoned lock fails with `kKeyPoolPoisoned`.
  Result<KeyPoolSnapshot> snapshot() const;

  // Both book the outcome of a connection at once, and save it in the background.
  void record_success(SlotNumber slot, std::uint64_t latency_ms) const;
  void record_failure(SlotNumber slot, KeyFailureKind kind, std::string message) const;

  // Returns once the pool as it is now, or a newer state of it, is on the disk.
  CoreResult<> save() const;
  // Does the same on the blocking pool. Should that fail, the next save makes up for it.
  void save_in_background() const;

 private:
  struct Shared;

  std::shared_ptr<Shared> shared_;
};

}  // namespace mirel

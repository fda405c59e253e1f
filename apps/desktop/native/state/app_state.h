#pragma once

#include <memory>
#include <mutex>

#include "core/key_pool/key_store.h"
#include "state/page_events.h"
#include "state/settings.h"
#include "state/stored_state.h"

namespace mirel {

// The user's data while the program runs, and the events that keep the pages' view of it current.
// Any thread may use it.
class AppState {
 public:
  AppState(Runtime& runtime, StoredState stored, PageEvents page_events);

  const DataPaths paths;
  const bool first_run;
  const PageEvents events;
  Settings settings;
  KeyStore key_pool;
  const std::shared_ptr<AudioVault> audio_vault;

  // Returns what it sent. The caller must not hold the pool's lock.
  Result<KeyPoolSnapshot> emit_keys_updated();
  // Sends nothing when the vault cannot be read. Waits for the disk.
  void emit_vault_updated();

 private:
  // Held from reading to sending, so that the last event is never the older of two.
  std::mutex emitting_keys_;
  std::mutex emitting_vault_;
};

}  // namespace mirel

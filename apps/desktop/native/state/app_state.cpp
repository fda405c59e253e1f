/*
 * Builds the running state from what was stored and sends the pages fresh keys or vault entries.
 * Each kind has its own mutex, so a slow vault read does not hold up the keys.
 */
#include "state/app_state.h"

namespace mirel {

// `settings` and `key_pool` read the member `paths`, so it must stay declared before them.
AppState::AppState(Runtime& runtime, StoredState stored, PageEvents page_events)
    : paths(std::move(stored.paths)),
      first_run(stored.first_run),
      events(page_events),
      settings(std::move(stored.config), paths.config_path, events),
      key_pool(runtime, std::move(stored.key_pool), paths.keys_path),
      audio_vault(std::move(stored.audio_vault)) {}

Result<KeyPoolSnapshot> AppState::emit_keys_updated() {
  const std::lock_guard in_order(emitting_keys_);
  auto snapshot = key_pool.snapshot();
  if (snapshot) events.emit(kKeysUpdatedEvent, *snapshot);
  return snapshot;
}

void AppState::emit_vault_updated() {
  const std::lock_guard in_order(emitting_vault_);
  if (const auto entries = audio_vault->load_vault_index())
    events.emit(kVaultUpdatedEvent, **entries);
}

}  // namespace mirel

/*
 * Lists, reads and deletes stored recordings, and turns a failure from the vault or the disk into
 * a sentence that says which operation broke. Lookup by id goes through one helper that keeps a
 * failed query apart from an id that matches nothing.
 */
#include "app/vault_commands.h"

#include "core/base/base64.h"

namespace mirel {

Result<RawJson> list_vault_entries(AudioVault& vault) {
  const auto entries = vault.load_vault_index();
  if (!entries) return failure_from("Failed to read Audio Vault", entries);
  return RawJson{to_json(**entries)};
}

Result<std::string> get_vault_audio_base64(AudioVault& vault, std::string_view id) {
  const auto entry = require_vault_entry(vault, id);
  if (!entry) return std::unexpected(entry.error());
  const auto path = vault.recording_path(entry->wav_filename);
  // A path that cannot be built becomes the read error, so the one branch below reports both
  // failures. Its message then has only the bare file name to show.
  const auto wav = path ? read_file(*path) : std::unexpected(path.error());
  if (!wav) {
    return failure("Failed to read WAV file {}: {}",
                   path ? path_to_utf8(*path) : entry->wav_filename, wav.error().detail);
  }
  return encode_base64(*wav);
}

Result<bool> delete_vault_entry(AppState& state, std::string_view id) {
  const auto removed = state.audio_vault->remove_vault_entry(id);
  if (!removed) return failure_from("Failed to delete Audio Vault entry", removed);
  // An unknown id is a success that returns false, and nothing is announced because nothing
  // changed.
  if (*removed) state.emit_vault_updated();
  return *removed;
}

Result<VaultEntry> require_vault_entry(AudioVault& vault, std::string_view id) {
  auto entry = vault.find_vault_entry(id);
  if (!entry) return failure_from("Failed to query Audio Vault", entry);
  if (!*entry) return vault_entry_not_found(id);
  return std::move(**entry);
}

std::unexpected<std::string> vault_entry_not_found(std::string_view id) {
  return failure("Audio Vault entry '{}' not found", id);
}

}  // namespace mirel

// What the studio can do with the recordings. Each command waits for the disk.
#pragma once

#include <string>
#include <string_view>

#include "core/base/records.h"
#include "state/app_state.h"

namespace mirel {

// Newest first.
Result<RawJson> list_vault_entries(AudioVault& vault);
// The whole WAV file.
Result<std::string> get_vault_audio_base64(AudioVault& vault, std::string_view id);
// False when there was no such entry.
Result<bool> delete_vault_entry(AppState& state, std::string_view id);

// The entry, or the text that tells the page why there is none.
Result<VaultEntry> require_vault_entry(AudioVault& vault, std::string_view id);
std::unexpected<std::string> vault_entry_not_found(std::string_view id);

}  // namespace mirel

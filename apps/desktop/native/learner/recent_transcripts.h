// Which of the history's transcripts a run reads. `entries` are newest first.
#pragma once

#include <string>
#include <vector>

#include "core/audio_vault/vault_entry.h"

namespace mirel {

struct RecentTranscripts {
  std::vector<std::string> texts;  // newest first; none is blank
  UtcTime newest;                  // when the first of them was made
};

RecentTranscripts entries_with_text_since(const std::vector<VaultEntry>& entries, UtcTime since);
RecentTranscripts entries_with_text(const std::vector<VaultEntry>& entries, std::size_t most);

}  // namespace mirel

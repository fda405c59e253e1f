#pragma once

#include <string>

#include "core/base/runtime.h"
#include "core/live_client/service.h"
#include "state/app_state.h"

namespace mirel {

// Transcribes a recording of the history again, with the settings as they are now, and returns its
// entry with the new text. When it fails the entry is as it was: in particular, hearing nothing
// does not wipe a transcript, and an entry that is deleted meanwhile stays deleted.
Task<Result<VaultEntry>> retranscribe_vault_entry(AppState& state, const SpeechService& speech,
                                                  std::string id);

}  // namespace mirel

#pragma once

#include "core/base/runtime.h"
#include "core/hydrogen_vocab/hydrogen_state.h"
#include "core/live_client/service.h"

namespace mirel {

struct TermRequest {
  std::string prompt;
  std::vector<ApiKeySlot> slots;
  std::uint32_t max_requests_per_key_per_day = 0;
  std::string today;
};

struct SuggestedTerms {
  std::vector<std::string> candidates;
  SlotNumber slot = 0;
};

// Puts the prompt to the model with one key after the other until one gets an answer, and keeps
// the quotas, the last key and the last error in `state`; the key pool is not told. Fails with
// `RateLimited` when no key is left, and with `Json` or `Protocol` when the answer is unreadable.
// Nothing that comes out of it holds a key.
Task<CoreResult<SuggestedTerms>> request_terms(const SpeechService& service,
                                               const TermRequest& request, HydrogenState& state);

}  // namespace mirel

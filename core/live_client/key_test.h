#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/base/json_form.h"
#include "core/base/runtime.h"
#include "core/key_pool/key_pool.h"
#include "core/live_client/service.h"

namespace mirel {

struct KeyTestResult {
  SlotNumber slot = 0;
  bool ok = false;  // the service confirmed a streaming connection
  std::string model{kLiveModel};
  std::optional<std::uint64_t> latency_ms;  // of the whole test, when `ok`
  bool http_ok = false;                     // the model could be looked up
  std::optional<KeyFailureKind> failure_kind;
  std::string message;  // for the user; never holds the key
};

// Finds out whether `key` could start a dictation right now. Books nothing in the key pool; `slot`
// only labels the result. Any number of tests may run at once.
Task<KeyTestResult> test_api_key(const SpeechService& service, SlotNumber slot, std::string key);

// The pages know `ok` under two names.
constexpr auto json_form(Of<KeyTestResult>) {
  using T = KeyTestResult;
  return record("KeyTestResult", member("slot", &T::slot), member("ok", &T::ok),
                member("model", &T::model), member("latencyMs", &T::latency_ms),
                member("httpOk", &T::http_ok), member("wsSetupOk", &T::ok),
                member("failureKind", &T::failure_kind), member("message", &T::message));
}

}  // namespace mirel

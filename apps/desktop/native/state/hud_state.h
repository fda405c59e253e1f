// What the pill shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/base/json_form.h"
#include "core/config/app_config.h"
#include "core/key_pool/key_pool.h"

namespace mirel {

// A new status also needs a name in `json_form` below, and a case in the switch of `sample_state`
// if its sample is to differ from the common one.
enum class HudStatus {
  Idle,
  Connecting,
  Listening,
  Recovering,
  Processing,
  Inserted,
  CopiedFallback,
  Error,
};

// Sent to the pages whole at each change, not as a difference, so a member left at its default
// replaces what the pages were told before.
struct HudState {
  HudStatus status = HudStatus::Idle;
  TranscriptionMode mode = TranscriptionMode::Smart;
  VadMode vad_mode = VadMode::Auto;
  std::string interim_text;
  std::string final_text;
  std::optional<std::string> detected_language;
  std::optional<std::string> target_app;
  std::optional<SlotNumber> active_slot;
  std::optional<SlotNumber> from_slot;  // this and `to_slot` tell of the latest key switch
  std::optional<SlotNumber> to_slot;
  std::optional<std::string> message;
  std::optional<std::uint64_t> started_at_ms;  // since the Unix epoch
  std::uint64_t elapsed_ms = 0;
  bool is_test_pad = false;    // the text goes to the studio, not into another application
  bool is_voice_edit = false;  // the speech is an instruction for changing a given text
  bool session_recovered = false;
};

// Only the two modes come from the settings. The rest keeps its defaults, which clears the texts,
// slots, message and times of the last dictation.
inline HudState idle_hud_state(const AppConfig& config) {
  return {.mode = config.transcription_mode, .vad_mode = config.vad_mode};
}

// `status_named` in the demo also searches this table, after lowering its input and turning
// hyphens into underscores. A name with a capital or a hyphen could therefore never be found
// there.
constexpr auto json_form(Of<HudStatus>) {
  using enum HudStatus;
  return names<HudStatus>({{"idle", Idle},
                           {"connecting", Connecting},
                           {"listening", Listening},
                           {"recovering", Recovering},
                           {"processing", Processing},
                           {"inserted", Inserted},
                           {"copied_fallback", CopiedFallback},
                           {"error", Error}});
}

// The pages know the active slot under two names.
constexpr auto json_form(Of<HudState>) {
  using T = HudState;
  // A new member of the struct reaches the pages only once it is listed here. An active slot of 2
  // goes out as both `apiKeySlot` and `activeSlot`.
  return record("HudState", member("status", &T::status), member("mode", &T::mode),
                member("vadMode", &T::vad_mode), member("interimText", &T::interim_text),
                member("finalText", &T::final_text),
                member("detectedLanguage", &T::detected_language),
                member("targetApp", &T::target_app), member("apiKeySlot", &T::active_slot),
                member("activeSlot", &T::active_slot), member("fromSlot", &T::from_slot),
                member("toSlot", &T::to_slot), member("message", &T::message),
                member("startedAtMs", &T::started_at_ms), member("elapsedMs", &T::elapsed_ms),
                member("isTestPad", &T::is_test_pad), member("isVoiceEdit", &T::is_voice_edit),
                member("sessionRecovered", &T::session_recovered));
}

}  // namespace mirel

/*
 * Carries the outcome of one finished dictation, and maps it to JSON. The two json_form overloads
 * pair enum values and members with names written out by hand, so the JSON side stays the same
 * when a C++ name changes. A default-constructed result reads as a dictation that inserted
 * nothing.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/base/json_form.h"
#include "core/key_pool/key_pool.h"

namespace mirel {

// What became of a dictation's text.
enum class InsertionStatus { Inserted, CopiedFallback, Empty, TestPad, Failed };

struct DictationResult {
  std::string recording_id;
  std::string transcript;  // with its snippets expanded
  std::optional<std::string> detected_language;
  std::uint64_t duration_ms = 0;
  InsertionStatus insertion_status = InsertionStatus::Empty;
  std::optional<std::string> target_app;
  SlotNumber api_key_slot = 0;
  bool session_recovered = false;
  bool used_replay_fallback = false;
  std::uint64_t latency_ms = 0;  // from the session's start to its transcript
};

constexpr auto json_form(Of<InsertionStatus>) {
  using enum InsertionStatus;
  // The vault entry keeps the status as a name too, so a changed string here no longer matches
  // what was written before.
  return names<InsertionStatus>({{"Inserted", Inserted},
                                 {"CopiedFallback", CopiedFallback},
                                 {"Empty", Empty},
                                 {"TestPad", TestPad},
                                 {"Failed", Failed}});
}

constexpr auto json_form(Of<DictationResult>) {
  using T = DictationResult;
  // A new member of the struct stays out of the JSON until it is listed here with its key.
  return record(
      "DictationResult", member("recordingId", &T::recording_id),
      member("transcript", &T::transcript), member("detectedLanguage", &T::detected_language),
      member("durationMs", &T::duration_ms), member("insertionStatus", &T::insertion_status),
      member("targetApp", &T::target_app), member("apiKeySlot", &T::api_key_slot),
      member("sessionRecovered", &T::session_recovered),
      member("usedReplayFallback", &T::used_replay_fallback), member("latencyMs", &T::latency_ms));
}

}  // namespace mirel

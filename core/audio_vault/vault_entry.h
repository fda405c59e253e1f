#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/base/json_form.h"
#include "core/base/time.h"
#include "core/config/app_config.h"

namespace mirel {

// One dictation in the history.
struct VaultEntry {
  std::string id;
  UtcTime created_at;
  std::string wav_filename;
  std::uint64_t duration_ms = 0;
  float rms_dbfs = 0;
  std::string transcript;  // with its snippets expanded; empty when nothing was heard
  std::optional<std::string> detected_language;
  TranscriptionMode mode = TranscriptionMode::Smart;
  std::optional<std::string> target_app;
  std::optional<std::string> target_app_icon;  // its key in the icon cache
  std::string insertion_status;
  std::optional<std::uint64_t> api_key_slot;
  bool session_recovered = false;
  std::uint64_t word_count = 0;

  bool operator==(const VaultEntry&) const = default;
};

constexpr auto json_form(Of<VaultEntry>) {
  using T = VaultEntry;
  return record(
      "VaultEntry", member("id", &T::id), member("createdAt", &T::created_at),
      member("wavFilename", &T::wav_filename), member("durationMs", &T::duration_ms),
      member("rmsDbfs", &T::rms_dbfs), member("transcript", &T::transcript),
      member("detectedLanguage", &T::detected_language), member("mode", &T::mode),
      member("targetApp", &T::target_app), member("targetAppIcon", &T::target_app_icon),
      member("insertionStatus", &T::insertion_status), member("apiKeySlot", &T::api_key_slot),
      member("sessionRecovered", &T::session_recovered), member("wordCount", &T::word_count));
}

}  // namespace mirel

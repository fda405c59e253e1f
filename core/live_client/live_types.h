// What goes into a transcription, what it reports on the way, and what comes out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/audio_vault/pcm.h"
#include "core/base/files.h"
#include "core/config/app_config.h"
#include "core/key_pool/key_pool.h"

namespace mirel {

struct LiveSessionOptions {
  std::vector<std::string> custom_vocabulary;
  std::vector<std::string> language_codes;
  std::optional<std::string> source_text;        // what the dictation refers to; Smart mode only
  std::optional<std::string> resumption_handle;  // a live session sets it for each connection
  TranscriptionMode mode = TranscriptionMode::Smart;
  VadMode vad_mode = VadMode::Manual;
};

// The options that the settings decide.
inline LiveSessionOptions live_session_options(const AppConfig& config) {
  return {.custom_vocabulary = config.custom_vocabulary,
          .language_codes = config.language_codes,
          .mode = config.transcription_mode,
          .vad_mode = config.vad_mode};
}

namespace live_event {

// A key is about to be tried.
struct ConnectAttempt {
  bool retry = false;
  std::uint32_t attempt = 0;  // from 1; a replay counts afresh
  SlotNumber slot = 0;

  bool operator==(const ConnectAttempt&) const = default;
};

// The service has confirmed a connection.
struct Connected {
  bool recovered = false;
  SlotNumber slot = 0;

  bool operator==(const Connected&) const = default;
};

// Words that follow the latest `Final` and may still change.
struct Interim {
  std::optional<std::string> language;
  std::string text;

  bool operator==(const Interim&) const = default;
};

// All the text that is committed so far.
struct Final {
  std::optional<std::string> language;
  std::string text;

  bool operator==(const Final&) const = default;
};

// A new connection has replaced the old one, or a replay begins; `message` says why.
struct KeySwitch {
  SlotNumber from_slot = 0;
  SlotNumber to_slot = 0;
  std::string message;

  bool operator==(const KeySwitch&) const = default;
};

// No connection could be made. The recording goes on.
struct Warning {
  std::string message;

  bool operator==(const Warning&) const = default;
};

}  // namespace live_event

using LiveEvent =
    std::variant<live_event::ConnectAttempt, live_event::Connected, live_event::Interim,
                 live_event::Final, live_event::KeySwitch, live_event::Warning>;

struct LiveSessionResult {
  std::string recording_id;
  fs::path wav_path;
  std::string wav_filename;
  std::string transcript;  // empty when nothing was heard
  std::optional<std::string> detected_language;
  std::uint64_t duration_ms = 0;  // of the recording
  SlotNumber api_key_slot = 1;    // the key that served last
  std::uint64_t elapsed_ms = 0;   // since the session started
  float rms_dbfs = kSilenceDbfs;
  bool session_recovered = false;  // it had to reconnect, or a replay gave the text
  bool used_replay_fallback = false;
  // Set when the session's last dealings with the service, live or in the replay, ended in a
  // failure: what went wrong, as the user is to read it. A connection that worked since clears it.
  std::optional<std::string> service_failure;
};

// How a session's connections have fared, so that a dictation without text can say why.
class ServiceContact {
 public:
  // The service took a connection: what failed before does not explain the outcome any more.
  void got_through() { failure_.reset(); }
  void failed(std::string what) { failure_ = std::move(what); }
  const std::optional<std::string>& failure() const { return failure_; }

 private:
  std::optional<std::string> failure_;
};

}  // namespace mirel

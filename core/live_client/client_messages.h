// What the client says on a streaming connection: one setup, then audio and the marks around it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/live_client/live_types.h"

namespace mirel {

// 100 ms of audio, the most that one message carries of a recording.
inline constexpr std::size_t kChunkBytes = 100 * kBytesPerMillisecond;

struct EmptyObject {};

struct ClientSetup {
  struct GenerationConfig {
    std::vector<std::string> response_modalities;
  };
  struct InputAudioTranscription {
    TranscriptionMode mode;
    std::vector<std::string> custom_vocabulary;
    std::vector<std::string> language_codes;
    std::string source_text;
  };
  struct AutomaticActivityDetection {
    bool disabled;
  };
  struct RealtimeInputConfig {
    AutomaticActivityDetection automatic_activity_detection;
  };
  struct SessionResumption {
    std::optional<std::string> handle;
  };

  std::string model;
  GenerationConfig generation_config;
  InputAudioTranscription input_audio_transcription;
  std::optional<RealtimeInputConfig> realtime_input_config;
  SessionResumption session_resumption;
};

// Exactly one member is set.
struct RealtimeInput {
  struct Audio {
    std::string mime_type;
    std::string data;  // base64
  };

  std::optional<Audio> audio;
  std::optional<EmptyObject> activity_start;
  std::optional<EmptyObject> activity_end;
  bool audio_stream_end = false;
};

ClientSetup build_setup(const LiveSessionOptions& options);
RealtimeInput build_audio_input(std::string_view pcm, std::uint32_t sample_rate = kSampleRateHz);
// Only for `VadMode::Manual`, where the client says when speech begins.
RealtimeInput build_activity_start();
RealtimeInput build_end_of_input(VadMode mode);

// The text of the message's frame.
std::string frame_text(const ClientSetup& setup);
std::string frame_text(const RealtimeInput& input);

}  // namespace mirel

#pragma once

#include <memory>
#include <optional>

#include "audio_capture/audio_capture.h"
#include "core/live_client/live_session.h"
#include "dictation/live_typing.h"
#include "injector/target_app.h"

namespace mirel {

// Who started a dictation. Only one that the push-to-talk key started ends with its release.
enum class HotkeyOrigin { PushToTalk, Toggle, Command };

// Where a dictation's text is to go.
struct Destination {
  std::optional<TargetApp> target;  // none for the test pad, or when no window was in front
  bool is_test_pad = false;
  bool is_voice_edit = false;

  std::optional<std::string> label() const {
    return target ? std::optional(target->label) : std::nullopt;
  }
};

// A running dictation.
struct DictationSession {
  HotkeyOrigin origin;
  Destination destination;
  AppConfig config;  // as it was at the start
  Instant started_at;
  LiveSessionHandle transcription;
  AudioCaptureHandle capture;
  std::shared_ptr<LiveTyping> live_typing;  // null when nothing is typed live
};

}  // namespace mirel

// The microphone for the length of one dictation.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "audio_capture/audio_processor.h"
#include "core/base/result.h"
#include "core/base/time.h"
#include "platform/audio_input.h"

namespace mirel {

inline constexpr Duration kMicrophoneStartTimeout = 4s;

class AudioCapture;

// Waits until the stream is closed and all that it delivered has gone to `on_chunk`.
struct StopAudioCapture {
  void operator()(AudioCapture* capture) const;
};

// A running capture. Dropping or resetting it stops the capture, which blocks; no callback runs
// afterwards.
using AudioCaptureHandle = std::unique_ptr<AudioCapture, StopAudioCapture>;

// Blocks until the microphone runs, has failed, or `timeout` has passed. After a failure no
// callback runs. A driver that hangs is left behind on a thread that keeps `input` alive, and that
// closes the microphone should the driver ever answer.
Result<AudioCaptureHandle> start_audio_capture(std::shared_ptr<AudioInput> input,
                                               const Clock& clock,
                                               const std::optional<std::string>& device_name,
                                               CaptureCallbacks callbacks,
                                               Duration timeout = kMicrophoneStartTimeout);

}  // namespace mirel

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "audio_capture/level_meter.h"
#include "audio_capture/mono.h"
#include "audio_capture/resampler.h"
#include "core/base/time.h"

namespace mirel {

// Both run on an audio thread, one call at a time, and must not wait. What they are handed is
// valid during the call only.
struct CaptureCallbacks {
  // 100 ms of 16 kHz mono 16-bit little-endian PCM. Only the last chunk may be shorter.
  std::function<void(std::string_view pcm)> on_chunk;
  // At most every 28 ms.
  std::function<void(const AudioLevels& levels)> on_levels;
};

// Turns the blocks of one microphone stream into chunks and levels. Its buffers grow to the size
// of a block and are then reused. For one thread at a time.
class AudioProcessor {
 public:
  // The format must be supported (mono.h).
  AudioProcessor(const StreamConfig& config, const Clock& clock, CaptureCallbacks callbacks);

  void process_input_samples(std::span<const std::byte> block);
  // Hands over what has not filled a chunk.
  void flush();

 private:
  void remember_for_meter(std::span<const std::int16_t> samples);
  void send_levels_when_due();
  void send_full_chunks();
  void send(std::size_t sample_count);

  StreamConfig config_;
  const Clock& clock_;
  CaptureCallbacks callbacks_;
  Resampler resampler_;
  std::vector<float> mono_;
  std::vector<std::int16_t> unsent_;
  std::vector<std::int16_t> level_window_;
  Instant levels_due_at_ = Instant::min();
};

}  // namespace mirel

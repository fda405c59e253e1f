/*
 * Each block of device samples is mixed to mono, resampled onto the end of `unsent_`, copied into
 * the meter's sliding window and sent on in fixed chunks. Levels follow from that window at a
 * limited rate. When the stream has ended, a flush drains the resampler first and then the
 * unfinished chunk.
 */
#include "audio_capture/audio_processor.h"

#include <bit>

namespace mirel {
namespace {

// 16,000 / 10 = 1,600 samples, which is 3,200 bytes for each full chunk.
constexpr std::size_t kChunkSamples = kCaptureRateHz / 10;
constexpr auto kLevelsInterval = 28ms;

static_assert(std::endian::native == std::endian::little, "samples are sent as they lie in memory");

}  // namespace

AudioProcessor::AudioProcessor(const StreamConfig& config, const Clock& clock,
                               CaptureCallbacks callbacks)
    : config_(config),
      clock_(clock),
      callbacks_(std::move(callbacks)),
      resampler_(config.sample_rate) {
  unsent_.reserve(2 * kChunkSamples);
  level_window_.reserve(2 * kMeterWindowSamples);
}

void AudioProcessor::process_input_samples(std::span<const std::byte> block) {
  downmix_to_mono(block, config_, mono_);
  const std::size_t waiting = unsent_.size();
  resampler_.resample_to_pcm16(mono_, unsent_);
  if (unsent_.size() == waiting) return;
  // This must come before the chunks are sent: sending erases the front of `unsent_`, and
  // `waiting` would no longer mark where the new samples begin.
  remember_for_meter(std::span(unsent_).subspan(waiting));
  send_full_chunks();
  send_levels_when_due();
}

void AudioProcessor::flush() {
  resampler_.flush(unsent_);
  // The resampler's last sample can complete a chunk: 1,599 waiting and one more make 1,600, and
  // nothing is left over.
  send_full_chunks();
  if (!unsent_.empty()) send(unsent_.size());
}

void AudioProcessor::remember_for_meter(std::span<const std::int16_t> samples) {
  level_window_.insert(level_window_.end(), samples.begin(), samples.end());
  if (level_window_.size() <= kMeterWindowSamples) return;
  level_window_.erase(level_window_.begin(), level_window_.end() - kMeterWindowSamples);
}

void AudioProcessor::send_levels_when_due() {
  const Instant now = clock_.now();
  if (now < levels_due_at_) return;
  // Counted from now and not from the missed due time, so a late block is not followed by a burst
  // of updates.
  levels_due_at_ = now + kLevelsInterval;
  callbacks_.on_levels(compute_audio_levels(level_window_));
}

void AudioProcessor::send_full_chunks() {
  while (unsent_.size() >= kChunkSamples) send(kChunkSamples);
}

void AudioProcessor::send(std::size_t sample_count) {
  callbacks_.on_chunk(
      {reinterpret_cast<const char*>(unsent_.data()), sample_count * sizeof(std::int16_t)});
  unsent_.erase(unsent_.begin(), unsent_.begin() + sample_count);
}

}  // namespace mirel

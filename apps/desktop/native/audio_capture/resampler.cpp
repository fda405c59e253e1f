/*
 * Walks through the input in steps of the rate ratio and blends the two samples around each
 * position. Input still needed and the fractional position carry over between calls, so a block
 * boundary leaves no seam. At 16 kHz samples are only converted, and nothing is held back.
 */
#include "audio_capture/resampler.h"

#include <algorithm>
#include <cmath>

namespace mirel {
namespace {

std::int16_t to_pcm16(float value) {
  // Clamping lets NaN through, and rounding it to an integer has no defined result.
  if (std::isnan(value)) return 0;
  return std::int16_t(std::lround(std::clamp(value, -1.0f, 1.0f) * 32'767));
}

}  // namespace

Resampler::Resampler(std::uint32_t input_rate_hz)
    : step_(double(std::max(input_rate_hz, 1u)) / kCaptureRateHz) {}

void Resampler::resample_to_pcm16(std::span<const float> block, std::vector<std::int16_t>& output) {
  if (step_ == 1) {
    for (const float value : block) output.push_back(to_pcm16(value));
    return;
  }

  pending_.insert(pending_.end(), block.begin(), block.end());
  for (; position_ + 1 < pending_.size(); position_ += step_) {
    const auto index = std::size_t(position_);
    const float before = pending_[index], after = pending_[index + 1];
    output.push_back(to_pcm16(before + (after - before) * float(position_ - index)));
  }

  // At 48 kHz the step is 3. Five pending samples give outputs at 0 and 3, and the position stops
  // at 6; all five are erased, and the position becomes 1 in the next block.
  const std::size_t used = std::min(std::size_t(position_), pending_.size());
  pending_.erase(pending_.begin(), pending_.begin() + used);
  position_ -= used;
}

void Resampler::flush(std::vector<std::int16_t>& output) {
  const auto index = std::size_t(position_);
  // The last sample has no successor to blend with, so it is taken as it is.
  if (index < pending_.size()) output.push_back(to_pcm16(pending_[index]));
  pending_.clear();
  position_ = 0;
}

}  // namespace mirel

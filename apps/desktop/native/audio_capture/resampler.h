#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace mirel {

inline constexpr std::uint32_t kCaptureRateHz = 16'000;

// Brings a mono stream to 16 kHz and 16 bits by linear interpolation. Where the stream is cut into
// blocks makes no difference to the result.
class Resampler {
 public:
  explicit Resampler(std::uint32_t input_rate_hz);

  // Both append to `output`.
  void resample_to_pcm16(std::span<const float> block, std::vector<std::int16_t>& output);
  void flush(std::vector<std::int16_t>& output);

 private:
  double step_;  // input samples for each output sample
  std::vector<float> pending_;
  double position_ = 0;  // of the next output sample, within `pending_`
};

}  // namespace mirel

// Audio as it is recorded, stored and sent: the bytes of 16-bit signed little-endian mono samples.
#pragma once

#include <cstdint>
#include <string_view>

namespace mirel {

inline constexpr std::uint32_t kSampleRateHz = 16'000;
inline constexpr std::uint32_t kBytesPerSample = 2;
inline constexpr std::uint32_t kBytesPerMillisecond = kSampleRateHz * kBytesPerSample / 1000;
// The level given for no sound at all, which has no logarithm.
inline constexpr float kSilenceDbfs = -96;

// The loudness of audio that arrives piece by piece.
class RunningLevel {
 public:
  // A last byte that is only half a sample is ignored.
  void add(std::string_view pcm);
  float rms_dbfs() const;

 private:
  double sum_of_squares_ = 0;
  std::uint64_t sample_count_ = 0;
};

float pcm16_rms_dbfs(std::string_view pcm);

}  // namespace mirel

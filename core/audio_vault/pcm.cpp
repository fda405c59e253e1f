#include "core/audio_vault/pcm.h"

#include <cmath>

namespace mirel {
namespace {

constexpr double kFullScale = 32'768;
constexpr double kSilentRms = 1e-6;

std::int16_t first_sample(std::string_view pcm) {
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(pcm[0]) |
                                   static_cast<std::uint8_t>(pcm[1]) << 8);
}

}  // namespace

void RunningLevel::add(std::string_view pcm) {
  for (; pcm.size() >= kBytesPerSample; pcm.remove_prefix(kBytesPerSample)) {
    const double sample = first_sample(pcm) / kFullScale;
    sum_of_squares_ += sample * sample;
    ++sample_count_;
  }
}

float RunningLevel::rms_dbfs() const {
  const double rms = sample_count_ == 0 ? 0 : std::sqrt(sum_of_squares_ / sample_count_);
  return rms <= kSilentRms ? kSilenceDbfs : static_cast<float>(20 * std::log10(rms));
}

float pcm16_rms_dbfs(std::string_view pcm) {
  RunningLevel level;
  level.add(pcm);
  return level.rms_dbfs();
}

}  // namespace mirel

// What the pill's waveform draws.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/base/json_form.h"

namespace mirel {

inline constexpr std::size_t kMeterWindowSamples = 512;
inline constexpr std::size_t kMeterBars = 24;

// Every value lies between 0 and 1.
struct AudioLevels {
  float rms = 0;                         // amplified, so that speech fills the range
  std::array<float, kMeterBars> bars{};  // low pitches in the middle, high ones at both ends

  bool operator==(const AudioLevels&) const = default;
};

// The pages know the bars by two names.
constexpr auto json_form(Of<AudioLevels>) {
  using T = AudioLevels;
  return record("AudioLevels", member("rms", &T::rms), member("bands", &T::bars),
                member("bars", &T::bars));
}

// Measures the last `kMeterWindowSamples` of 16 kHz audio. A room's background noise gives zeros.
AudioLevels compute_audio_levels(std::span<const std::int16_t> samples);

}  // namespace mirel

/*
 * Checks compute_audio_levels(), which turns the latest 16-bit samples into one loudness value and
 * a mirrored row of bars, and the JSON the pages get from it. The expected numbers come from a
 * known mix of two tones, constant signals around the noise gate, and extreme input.
 */
#include "audio_capture/level_meter.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <gmock/gmock.h>

#include "core/base/records.h"

namespace mirel {
namespace {

using Samples = std::vector<std::int16_t>;

// Exactly one meter window of 250 Hz and 2000 Hz, taken at 16,000 samples a second. The amplitudes
// add up to at most 7500, well within 16 bits.
Samples two_tones() {
  Samples samples;
  for (std::size_t i = 0; i < kMeterWindowSamples; ++i) {
    const double angle = 2 * std::numbers::pi * i / 16'000;
    samples.push_back(std::int16_t(6000 * std::sin(250 * angle) + 1500 * std::sin(2000 * angle)));
  }
  return samples;
}

TEST(LevelMeter, ShowsEachPitchOnBothSidesOfTheMiddle) {
  // Worked out with a plain Fourier sum.
  constexpr float kLeftHalf[] = {0.0773, 0.0800, 0.0826, 0.4497, 0.1632, 0.0907,
                                 0.0934, 0.0960, 0.0987, 0.5340, 0.4825, 0.1599};
  const AudioLevels levels = compute_audio_levels(two_tones());
  EXPECT_NEAR(levels.rms, 0.6005, 1e-4);
  // The two tones are the peaks at bars 3 and 9. The right half must mirror the left exactly, not
  // just nearly.
  for (std::size_t bar = 0; bar < kMeterBars / 2; ++bar) {
    EXPECT_NEAR(levels.bars[bar], kLeftHalf[bar], 2e-4) << bar;
    EXPECT_EQ(levels.bars[bar], levels.bars[kMeterBars - 1 - bar]);
  }
}

TEST(LevelMeter, StaysAtZeroBelowTheNoiseGate) {
  EXPECT_EQ(compute_audio_levels({}), AudioLevels{});
  EXPECT_EQ(compute_audio_levels(Samples(512, 0)), AudioLevels{});
  // A constant signal's loudness is its own value, so the gate lies between 82 and 83 of 32,768,
  // about 0.0025.
  EXPECT_EQ(compute_audio_levels(Samples(512, 82)), AudioLevels{});
  EXPECT_GT(compute_audio_levels(Samples(512, 83)).rms, 0);
}

TEST(LevelMeter, CopesWithASingleSampleAtFullScale) {
  // The one 16-bit value whose magnitude, 32,768, does not fit in 16 bits.
  const AudioLevels levels = compute_audio_levels(Samples{-32'768});
  EXPECT_EQ(levels.rms, 1);
  EXPECT_FLOAT_EQ(levels.bars.front(), 0.715f * 0.18f);
}

TEST(LevelMeter, HearsOnlyTheLatestWindow) {
  Samples samples = two_tones();
  // The loud samples go in front, so they are older than the window and must change nothing.
  samples.insert(samples.begin(), 100, 30'000);
  EXPECT_EQ(compute_audio_levels(samples), compute_audio_levels(two_tones()));
}

TEST(LevelMeter, GivesThePagesTheBarsUnderBothNames) {
  // Sets the first bar; the others are zero.
  const AudioLevels levels{.rms = 0.42f, .bars = {0.1f}};
  EXPECT_EQ(to_json(levels),
            fmt::format(R"({{"rms":0.42,"bands":{0},"bars":{0}}})", to_json(levels.bars)));
}

}  // namespace
}  // namespace mirel

/*
 * Turns the newest samples into one loudness value and a mirrored row of bars. Quiet input leaves
 * early with zeros. Otherwise the overall level is computed first, because each band's height
 * includes a share of it; twelve band heights are then spread over the bars by interpolation.
 */
#include "audio_capture/level_meter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio_capture/resampler.h"

namespace mirel {
namespace {

constexpr double kFullScale = 32'768;
// An RMS of about 82 on the 16-bit scale; anything quieter draws nothing.
constexpr double kSilenceDbfs = -52;
// The level reaches 1 at an RMS of about 0.22 of full scale and is capped there.
constexpr double kLevelGain = 4.5;

// About half an octave apart, across the range of speech.
constexpr std::array kBandsHz{120, 175, 250, 355, 500, 710, 1000, 1420, 2000, 2800, 3700, 4800};
constexpr double kBandFloorDbfs = -56;
// A band is empty at -56 dB and full at -56 + 42 = -14 dB.
constexpr double kBandRangeDb = 42;
constexpr double kBandCurve = 0.85;
constexpr double kBandWeight = 0.88;
// Every bar moves a little with any sound, whatever its pitch.
constexpr double kLevelWeight = 0.18;

constexpr double kTurn = 2 * std::numbers::pi;

template <class T>
using PerBand = std::array<T, kBandsHz.size()>;

double decibels(double amplitude) { return 20 * std::log10(amplitude); }

double root_mean_square(std::span<const std::int16_t> samples) {
  // One square can reach 2^30, so a window of 512 can add up to 2^39, too much for 32 bits.
  std::int64_t sum = 0;
  for (const int sample : samples) sum += sample * sample;
  return std::sqrt(double(sum) / samples.size()) / kFullScale;
}

double hann_weight(std::size_t index, std::size_t count) {
  // The weight is 0 at both ends of the window, which keeps its cut edges from leaking into every
  // band. The lower bound of 1 avoids dividing by zero for a single sample.
  return 0.5 * (1 - std::cos(kTurn * index / std::max<std::size_t>(count - 1, 1)));
}

// Goertzel's algorithm. Each step waits for the one before it, so the twelve run side by side.
PerBand<double> band_amplitudes(std::span<const std::int16_t> samples) {
  PerBand<double> coefficient, last{}, before_last{};
  std::ranges::transform(kBandsHz, coefficient.begin(),
                         [](int hz) { return 2 * std::cos(kTurn * hz / kCaptureRateHz); });

  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double value = hann_weight(i, samples.size()) * (samples[i] / kFullScale);
    for (std::size_t band = 0; band < kBandsHz.size(); ++band) {
      const double next = value + coefficient[band] * last[band] - before_last[band];
      before_last[band] = last[band];
      last[band] = next;
    }
  }

  PerBand<double> amplitudes;
  for (std::size_t band = 0; band < kBandsHz.size(); ++band) {
    const double a = last[band], b = before_last[band];
    const double power = a * a + b * b - coefficient[band] * a * b;
    // Rounding can leave the power slightly below zero, and its root would be NaN. Because the
    // window halves the average weight, a full-scale tone on a band reads about 0.5, not 1.
    amplitudes[band] = 2 * std::sqrt(std::max(power, 0.0)) / samples.size();
  }
  return amplitudes;
}

float band_height(double amplitude, float level) {
  // An amplitude of 0 gives minus infinity, which clamps to 0. An amplitude of 0.01 is -40 dB, so
  // (-40 + 56) / 42 = 0.38.
  const double loudness =
      std::clamp((decibels(amplitude) - kBandFloorDbfs) / kBandRangeDb, 0.0, 1.0);
  return float(std::min(std::pow(loudness, kBandCurve) * kBandWeight + level * kLevelWeight, 1.0));
}

float bar_height(const PerBand<float>& bands, std::size_t bar) {
  constexpr float kMiddle = (kMeterBars - 1) * 0.5f;
  constexpr std::size_t kLastBand = kBandsHz.size() - 1;
  const float distance = std::abs(bar - kMiddle) / kMiddle;

  // Bar 5 is 6.5 / 11.5 = 0.57 from the middle, so its position is 6.2: about 78% of the 1000 Hz
  // band and 22% of the 1420 Hz band. Bar 18 mirrors it.
  const float position = kLastBand * distance;
  const auto lower = std::size_t(position);
  const float share = position - lower;
  // The outermost bars land exactly on the last band, where `lower + 1` would be past the end.
  const float height = bands[lower] * (1 - share) + bands[std::min(lower + 1, kLastBand)] * share;

  // Falls from 1 in the middle to 0.25 * 0.38 + 0.62 = 0.715 at the ends.
  const float taper = (1 - 0.75f * distance) * 0.38f + 0.62f;
  return taper * height;
}

}  // namespace

AudioLevels compute_audio_levels(std::span<const std::int16_t> samples) {
  if (samples.empty()) return {};
  samples = samples.last(std::min(samples.size(), kMeterWindowSamples));
  const double rms = root_mean_square(samples);
  // Digital silence also leaves here, since its level is minus infinity.
  if (decibels(rms) < kSilenceDbfs) return {};

  AudioLevels levels{.rms = float(std::min(kLevelGain * rms, 1.0))};
  PerBand<float> bands;
  std::ranges::transform(band_amplitudes(samples), bands.begin(),
                         [&](double amplitude) { return band_height(amplitude, levels.rms); });
  for (std::size_t bar = 0; bar < kMeterBars; ++bar) levels.bars[bar] = bar_height(bands, bar);
  return levels;
}

}  // namespace mirel

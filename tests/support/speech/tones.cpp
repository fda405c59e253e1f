/*
 * Turns words into tones and tones back into words. Both directions share one table, in which a
 * word's position sets its frequency, so changing the order of the words changes their sound.
 * Speaking writes a sine and then silence for each word. Hearing cuts the stream into 20 ms
 * frames, finds the word in each, and reports it once enough frames in a row agree.
 */
#include "tests/support/speech/tones.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "core/base/records.h"

namespace mirel {
namespace {

constexpr std::size_t kFrameBytes = 20 * kBytesPerMillisecond;
// A tone that lost a 100 ms chunk is too short to count, and one that gained one counts twice.
constexpr int kFramesPerWord = 7;
constexpr int kNoiseFloor = 1000;
// Converts to the largest `std::size_t`, so it can equal no index into the words.
constexpr std::size_t kNoWord = -1;

struct Tones {
  std::uint32_t tone_ms;
  std::uint32_t pause_ms;
  double amplitude;
  double lowest_hz;
  double step_hz;
  std::vector<std::string> words;
};

constexpr auto json_form(Of<Tones>) {
  using T = Tones;
  return record("Tones", member("toneMs", &T::tone_ms), member("pauseMs", &T::pause_ms),
                member("amplitude", &T::amplitude), member("lowestHz", &T::lowest_hz),
                member("stepHz", &T::step_hz), member("words", &T::words));
}

const Tones& tones() {
  static constexpr std::string_view kJson =
#include "tones_json.inc"
      ;
  // Parsed once, at the first use; a malformed table throws there.
  static const Tones kTones = from_json<Tones>(kJson).value();
  return kTones;
}

double hertz_of(const std::string& word) {
  const auto found = std::ranges::find(tones().words, word);
  if (found == tones().words.end()) throw std::invalid_argument("There is no tone for " + word);
  // If the lowest tone were 400 Hz and the step 50 Hz, the third word would sound at 400 + 50 * 2
  // = 500 Hz.
  return tones().lowest_hz + tones().step_hz * static_cast<double>(found - tones().words.begin());
}

// The number of the word whose tone fills a frame, judged by the spacing of its rising edges.
std::size_t word_in(std::string_view frame) {
  std::vector<double> edges;
  bool was_low = false;
  for (std::size_t i = 0; i < frame.size() / kBytesPerSample; ++i) {
    std::int16_t sample;
    std::memcpy(&sample, &frame[i * kBytesPerSample], kBytesPerSample);
    if (was_low && sample > kNoiseFloor) edges.push_back(i);
    // Samples within the noise floor leave the state alone, so a wave that lingers near zero still
    // gives one edge for each rise, and silence gives none.
    if (std::abs(sample) > kNoiseFloor) was_low = sample < 0;
  }
  if (edges.size() < 4) return kNoWord;
  // The edges enclose one period fewer than their number: 9 edges from sample 10 to 330 at 16 kHz
  // give 8 * 16000 / 320 = 400 Hz.
  const double hertz = (edges.size() - 1.0) * kSampleRateHz / (edges.back() - edges.front());
  // Takes the nearest tone. A frequency well below the lowest rounds to a negative number, which
  // wraps to a huge one and fails the range check below.
  const std::size_t word = std::lround((hertz - tones().lowest_hz) / tones().step_hz);
  return word < tones().words.size() ? word : kNoWord;
}

}  // namespace

std::vector<float> spoken_samples(std::string_view text, std::uint32_t sample_rate) {
  std::vector<float> samples;
  std::istringstream words{std::string(text)};
  for (std::string word; words >> word;) {
    const double step = 2 * std::numbers::pi * hertz_of(word) / sample_rate;
    for (std::uint32_t i = 0; i < sample_rate * tones().tone_ms / 1000; ++i) {
      samples.push_back(static_cast<float>(tones().amplitude * std::sin(step * i)));
    }
    samples.resize(samples.size() + sample_rate * tones().pause_ms / 1000);
  }
  return samples;
}

std::string spoken_pcm(std::string_view text, std::uint32_t sample_rate) {
  std::string pcm;
  for (const float level : spoken_samples(text, sample_rate)) {
    const auto sample = static_cast<std::int16_t>(level * INT16_MAX);
    pcm.append(reinterpret_cast<const char*>(&sample), kBytesPerSample);
  }
  return pcm;
}

std::vector<std::string> Ear::hear(std::string_view pcm) {
  std::vector<std::string> heard;
  // An incomplete frame stays in `rest_` for the next call, so the size of the chunks does not
  // change what is heard.
  for (rest_ += pcm; rest_.size() >= kFrameBytes; rest_.erase(0, kFrameBytes)) {
    const std::size_t word = word_in(std::string_view(rest_).substr(0, kFrameBytes));
    // Any change of word restarts the count, and so does a pause. That is why the same word spoken
    // twice is heard twice.
    if (word != std::exchange(word_, word)) frames_of_word_ = 0;
    if (word != kNoWord && ++frames_of_word_ % kFramesPerWord == 0) {
      heard.push_back(tones().words[word]);
    }
  }
  return heard;
}

}  // namespace mirel

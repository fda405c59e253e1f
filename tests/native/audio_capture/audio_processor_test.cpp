/*
 * Feeds raw sample blocks to an AudioProcessor and checks the 16 kHz mono 16-bit audio and the
 * levels it hands back. Recorder gathers the output of both callbacks, and converted() wraps it
 * for tests that need one block and its samples. Full chunks arrive during feed(), while a shorter
 * remainder arrives on flush(). Time comes from a fake clock, which matters to the level reports
 * alone.
 */
#include "audio_capture/audio_processor.h"

#include <cmath>

#include <gmock/gmock.h>

#include "tests/support/desktop/fake_clock.h"

namespace mirel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum SampleFormat;

// The callbacks hold this, so a Recorder must stay where it was built. The processor is declared
// last because it is constructed from the clock, and the vectors its callbacks fill come before it
// too.
struct Recorder {
  explicit Recorder(StreamConfig config)
      : processor(config, clock,
                  {[this](std::string_view chunk) { keep(chunk); },
                   [this](const AudioLevels& measured) { levels.push_back(measured.rms); }}) {}

  template <class Sample>
  void feed(const std::vector<Sample>& block) {
    processor.process_input_samples(std::as_bytes(std::span(block)));
  }

  void keep(std::string_view chunk) {
    chunk_sizes.push_back(chunk.size());
    for (std::size_t at = 0; at < chunk.size(); at += 2) {
      // Puts a little-endian sample together. The low byte goes through uint8_t so that it is not
      // sign-extended: bytes FD 00 must give 253, not -3.
      samples.push_back(std::int16_t(std::uint8_t(chunk[at]) | chunk[at + 1] << 8));
    }
  }

  FakeClock clock;
  std::vector<std::size_t> chunk_sizes;
  std::vector<int> samples;
  std::vector<float> levels;
  AudioProcessor processor;
};

template <class Sample>
std::vector<int> converted(StreamConfig config, const std::vector<Sample>& block) {
  Recorder recorder(config);
  recorder.feed(block);
  // These blocks are far too short to fill a chunk, so nothing would come out without the flush.
  recorder.processor.flush();
  return recorder.samples;
}

TEST(AudioProcessor, ReadsEverySupportedSampleFormat) {
  // Each format's lowest value, silence and half scale. The scale is 32,767 on both sides, so the
  // lowest becomes -32,767, and half of it, 16,383.5, rounds to 16,384. Silence in U16 is 32,768.
  const auto low_zero_half = ElementsAre(-32'767, 0, 16'384);
  EXPECT_THAT(converted<std::int16_t>({16'000, 1, I16}, {-32'768, 0, 16'384}), low_zero_half);
  EXPECT_THAT(converted<std::uint16_t>({16'000, 1, U16}, {0, 32'768, 49'152}), low_zero_half);
  EXPECT_THAT(converted<std::int32_t>({16'000, 1, I32}, {INT32_MIN, 0, 1 << 30}), low_zero_half);
  EXPECT_THAT(converted<float>({16'000, 1, F32}, {-1, 0, 0.5}), low_zero_half);
  EXPECT_THAT(converted<double>({16'000, 1, F64}, {-1, 0, 0.5}), low_zero_half);
}

TEST(AudioProcessor, ClipsWildSamples) {
  // Values beyond full scale are cut to it, and NaN becomes silence.
  EXPECT_THAT(converted<float>({16'000, 1, F32}, {1.5, -INFINITY, NAN}),
              ElementsAre(32'767, -32'767, 0));
}

TEST(AudioProcessor, AveragesTheChannelsOfWholeFrames) {
  // (10 + 20 + 60) / 3 = 30 and (-9 + 0 + 0) / 3 = -3; the 500 begins a frame that is never
  // completed and is left out.
  EXPECT_THAT(converted<std::int16_t>({16'000, 3, I16}, {10, 20, 60, -9, 0, 0, 500}),
              ElementsAre(30, -3));
  // A channel count of 0 is treated as 1.
  EXPECT_THAT(converted<std::int16_t>({16'000, 0, I16}, {10, 20}), ElementsAre(10, 20));
}

TEST(AudioProcessor, InterpolatesUpAndDown) {
  // Doubling the rate reads at steps of 0.5, so 50 lies halfway from 0 to 100 and 70 halfway from
  // 100 to 40. From 24 kHz the step is 1.5: positions 0, 1.5, 3 and 4.5 give 0, 20, 50 and 90.
  EXPECT_THAT(converted<std::int16_t>({8'000, 1, I16}, {0, 100, 40}),
              ElementsAre(0, 50, 100, 70, 40));
  EXPECT_THAT(converted<std::int16_t>({24'000, 1, I16}, {0, 10, 30, 50, 70, 110}),
              ElementsAre(0, 20, 50, 90));
}

TEST(AudioProcessor, ResamplesSeamlesslyAcrossBlocksOfAnySize) {
  // On a ramp, each output sample tells where in the input it was taken.
  Recorder recorder({44'100, 1, I16});
  std::int16_t next = 0;
  // The sizes add up to 4410 samples, 100 ms at 44.1 kHz. That gives exactly the 1600 samples of
  // one full chunk, so no flush is needed.
  for (const std::size_t size : {1, 1, 2, 441, 0, 7, 3958}) {
    std::vector<std::int16_t> block(size);
    for (auto& sample : block) sample = next++;
    recorder.feed(block);
  }
  ASSERT_EQ(recorder.samples.size(), 1600u);
  for (std::size_t i = 0; i < 1600; ++i) {
    // Rounding to whole numbers alone can move a sample by 0.5.
    ASSERT_NEAR(recorder.samples[i], i * 44'100.0 / 16'000, 0.7) << i;
  }
}

TEST(AudioProcessor, SendsFullChunksAtOnceAndTheRestAtTheEnd) {
  Recorder recorder({48'000, 2, F32});
  // 960 floats are 480 stereo frames, or 10 ms, so the tenth block completes a chunk and the flush
  // after it finds nothing to send.
  for (int block = 0; block < 10; ++block) recorder.feed(std::vector<float>(960));
  EXPECT_THAT(recorder.chunk_sizes, ElementsAre(3200));
  recorder.processor.flush();
  EXPECT_THAT(recorder.chunk_sizes, ElementsAre(3200));

  // 230 ms in one block: two full chunks at once, then 30 ms, or 960 bytes, on the flush. The
  // processor goes on working after an earlier flush.
  recorder.feed(std::vector<float>(23 * 960));
  recorder.processor.flush();
  EXPECT_THAT(recorder.chunk_sizes, ElementsAre(3200, 3200, 3200, 960));
}

TEST(AudioProcessor, MetersTheLatestAudioAtMostEvery28Milliseconds) {
  Recorder recorder({16'000, 1, F32});
  // An empty block gives no level and does not use up the interval either: the next block is
  // metered at the same clock time.
  recorder.feed(std::vector<float>{});
  EXPECT_THAT(recorder.levels, IsEmpty());

  recorder.feed(std::vector<float>(160, 0.5));
  recorder.clock.advance(27ms);
  // One millisecond too early to be reported, but the samples still count. With the one fed below,
  // 512 silent samples follow the loud ones and push them out of the measured window, hence the 0.
  recorder.feed(std::vector<float>(511));
  EXPECT_THAT(recorder.levels, ElementsAre(1));

  recorder.clock.advance(1ms);
  recorder.feed(std::vector<float>(1));
  EXPECT_THAT(recorder.levels, ElementsAre(1, 0));
}

}  // namespace
}  // namespace mirel

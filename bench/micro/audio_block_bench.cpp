// One 10 ms block of a stereo microphone, with its share of the chunks and of the level meter.
// Budget: 50 µs, and no allocation once the buffers have grown.

#include <algorithm>
#include <random>

#include "audio_capture/audio_processor.h"
#include "bench/micro/allocations.h"

namespace mirel {
namespace {

constexpr auto kBlockDuration = 10ms;
constexpr std::uint32_t kChannels = 2;

// Runs with the audio instead of the processor, so that the meter is due as often as in real use.
class AudioClock final : public Clock {
 public:
  Instant now() const override { return now_; }
  UtcTime utc_now() const override { return {}; }
  void sleep_for(Duration duration) override { now_ += duration; }

 private:
  Instant now_;
};

// Loud enough to get past the meter's gate.
std::vector<float> noise(std::size_t sample_count) {
  std::mt19937 random;
  std::uniform_real_distribution<float> amplitude(-0.3f, 0.3f);
  std::vector<float> samples(sample_count);
  std::ranges::generate(samples, [&] { return amplitude(random); });
  return samples;
}

void audio_block(benchmark::State& state) {
  const auto rate_hz = std::uint32_t(state.range());
  const std::vector<float> block = noise(kChannels * rate_hz * kBlockDuration / 1s);
  const auto consume = [](const auto& output) { benchmark::DoNotOptimize(output); };
  AudioClock clock;
  AudioProcessor processor({rate_hz, kChannels, SampleFormat::F32}, clock, {consume, consume});
  const auto process_block = [&] {
    clock.sleep_for(kBlockDuration);
    processor.process_input_samples(std::as_bytes(std::span(block)));
  };

  while (clock.now() < Instant(1s)) process_block();
  const AllocationCounter counter(state);
  for (auto _ : state) process_block();
}
BENCHMARK(audio_block)->Arg(48'000)->Arg(44'100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mirel

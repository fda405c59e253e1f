/*
 * Reads interleaved device samples of five formats, scales each to a float and averages the
 * channels of a frame. The format check and the dispatch are a pair: a format is to be checked
 * once before the stream opens, and the dispatch then picks the matching reader for every block.
 */
#include "audio_capture/mono.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace mirel {
namespace {

constexpr float kPerPcm16Step = 1.0f / 32'768;

float to_float(std::int16_t sample) { return sample * kPerPcm16Step; }
// Unsigned samples rest at 32,768, so that value becomes 0, and 0 becomes -1.
float to_float(std::uint16_t sample) { return (sample - 32'768) * kPerPcm16Step; }
float to_float(std::int32_t sample) {
  // A float cannot hold every 32-bit integer, so the division is done in double and only its
  // result is rounded.
  return float(double(sample) / std::numeric_limits<std::int32_t>::max());
}
float to_float(std::floating_point auto sample) { return float(sample); }

template <class Sample>
void downmix(std::span<const std::byte> block, std::size_t channels, std::vector<float>& mono) {
  const float share = 1.0f / channels;
  const std::byte* next = block.data();
  // The division drops an incomplete frame at the end: 10 bytes of 16-bit stereo give two frames,
  // and the last 2 bytes are ignored.
  mono.resize(block.size() / (channels * sizeof(Sample)));
  for (float& mixed : mono) {
    float sum = 0;
    for (std::size_t channel = 0; channel < channels; ++channel, next += sizeof(Sample)) {
      Sample sample;
      std::memcpy(&sample, next, sizeof sample);  // the block need not be aligned
      sum += to_float(sample);
    }
    mixed = sum * share;
  }
}

}  // namespace

Result<> check_sample_format(SampleFormat format) {
  const auto unsupported = [](std::string_view name) {
    return failure("Unsupported microphone sample format: {}", name);
  };
  switch (format) {
    case SampleFormat::I8: return unsupported("i8");
    case SampleFormat::I64: return unsupported("i64");
    case SampleFormat::U8: return unsupported("u8");
    case SampleFormat::U32: return unsupported("u32");
    case SampleFormat::U64: return unsupported("u64");
    // Whatever is not refused above passes, so each such format needs a case in `downmix_to_mono`;
    // without one it would yield no samples.
    default: return {};
  }
}

void downmix_to_mono(std::span<const std::byte> block, const StreamConfig& config,
                     std::vector<float>& mono) {
  // A device that reports zero channels is read as mono, which avoids a division by zero.
  const std::size_t channels = std::max(config.channels, 1u);
  switch (config.format) {
    case SampleFormat::I16: return downmix<std::int16_t>(block, channels, mono);
    case SampleFormat::I32: return downmix<std::int32_t>(block, channels, mono);
    case SampleFormat::U16: return downmix<std::uint16_t>(block, channels, mono);
    case SampleFormat::F32: return downmix<float>(block, channels, mono);
    case SampleFormat::F64: return downmix<double>(block, channels, mono);
    default: return mono.clear();
  }
}

}  // namespace mirel

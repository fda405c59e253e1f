// The WAV file format.
#pragma once

#include <cstdint>
#include <string>

#include "core/audio_vault/pcm.h"
#include "core/base/files.h"

namespace mirel {

inline constexpr std::size_t kWavHeaderBytes = 44;

// `WavFormat{}` is the format of every recording that this program makes.
struct WavFormat {
  std::uint16_t encoding = 1;  // integer PCM
  std::uint16_t channels = 1;
  std::uint32_t sample_rate = kSampleRateHz;
  std::uint16_t bits_per_sample = 8 * kBytesPerSample;

  bool operator==(const WavFormat&) const = default;
};

struct WavAudio {
  WavFormat format;
  std::string samples;
};

// What precedes `data_bytes` of samples in a file.
std::string wav_header(const WavFormat& format, std::uint32_t data_bytes);

// Reads a file of any format; one that was cut short gives the samples it still has. Fails with
// `Io`, or with `AudioVault` when it is no WAV file.
CoreResult<WavAudio> read_wav_pcm(const fs::path& path);

}  // namespace mirel

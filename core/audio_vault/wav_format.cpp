#include "core/audio_vault/wav_format.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace mirel {
namespace {

constexpr std::size_t kFirstChunkOffset = 12;
constexpr std::size_t kChunkHeaderBytes = 8;  // four letters and the size of the body
constexpr std::uint32_t kFormatBodyBytes = 16;

template <class T>
std::string little_endian(T value) {
  std::string bytes;
  for (std::size_t i = 0; i < sizeof(T); ++i) bytes += static_cast<char>(value >> 8 * i);
  return bytes;
}

template <class T>
T number_at(std::string_view bytes, std::size_t offset) {
  T value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    value |= T{static_cast<std::uint8_t>(bytes[offset + i])} << 8 * i;
  }
  return value;
}

std::string format_body(const WavFormat& format) {
  const std::uint16_t frame_bytes = format.channels * format.bits_per_sample / 8;
  return little_endian(format.encoding) + little_endian(format.channels) +
         little_endian(format.sample_rate) + little_endian(format.sample_rate * frame_bytes) +
         little_endian(frame_bytes) + little_endian(format.bits_per_sample);
}

WavFormat parse_format_body(std::string_view body) {
  return {.encoding = number_at<std::uint16_t>(body, 0),
          .channels = number_at<std::uint16_t>(body, 2),
          .sample_rate = number_at<std::uint32_t>(body, 4),
          .bits_per_sample = number_at<std::uint16_t>(body, 14)};
}

bool starts_as_wav(std::string_view file) {
  return file.size() >= kWavHeaderBytes && file.starts_with("RIFF") && file.substr(8, 4) == "WAVE";
}

std::optional<WavAudio> find_audio(std::string_view chunks) {
  WavFormat format;
  while (chunks.size() >= kChunkHeaderBytes) {
    const std::uint64_t size = number_at<std::uint32_t>(chunks, 4);
    const std::string_view body = chunks.substr(kChunkHeaderBytes, size);
    if (chunks.starts_with("data")) return WavAudio{format, std::string(body)};
    if (chunks.starts_with("fmt ") && body.size() >= kFormatBodyBytes) {
      format = parse_format_body(body);
    }
    const std::uint64_t padded_size = size + size % 2;
    chunks.remove_prefix(std::min(kChunkHeaderBytes + padded_size, chunks.size()));
  }
  return std::nullopt;
}

}  // namespace

std::string wav_header(const WavFormat& format, std::uint32_t data_bytes) {
  const std::uint32_t riff_bytes = std::min<std::uint64_t>(
      kWavHeaderBytes - kChunkHeaderBytes + data_bytes, std::numeric_limits<std::uint32_t>::max());
  return "RIFF" + little_endian(riff_bytes) + "WAVEfmt " + little_endian(kFormatBodyBytes) +
         format_body(format) + "data" + little_endian(data_bytes);
}

CoreResult<WavAudio> read_wav_pcm(const fs::path& path) {
  const auto file = read_file(path);
  if (!file) return std::unexpected(file.error());
  if (!starts_as_wav(*file)) {
    return core_failure(CoreError::AudioVault, "Invalid WAV header in " + path_to_utf8(path));
  }
  auto audio = find_audio(std::string_view(*file).substr(kFirstChunkOffset));
  if (!audio) {
    return core_failure(CoreError::AudioVault, "No 'data' chunk found in " + path_to_utf8(path));
  }
  return std::move(*audio);
}

}  // namespace mirel

/*
 * Tests the WAV code from the sound level and the header up to whole files written by WavWriter
 * and read back by read_wav_pcm(). Samples are made by samples_of() as 16-bit little-endian text,
 * and the fixture keeps one file in a temporary folder. Expected headers come from wav_header(),
 * whose bytes are checked on their own first.
 */
#include <gmock/gmock.h>

#include "core/audio_vault/wav_format.h"
#include "core/audio_vault/wav_writer.h"
#include "tests/support/temp_dir.h"

namespace mirel {
namespace {

using namespace std::string_literals;

// Writes the low byte first: 16384 is 0x4000 and becomes the bytes 00 40.
std::string samples_of(std::int16_t value, std::size_t count) {
  std::string pcm;
  while (count-- > 0) pcm += {static_cast<char>(value), static_cast<char>(value >> 8)};
  return pcm;
}

TEST(Level, IsTheRmsInDecibelsBelowFullScale) {
  // A lone byte is no whole sample, so it gets the same level as silence.
  EXPECT_EQ(pcm16_rms_dbfs("x"), -96);
  EXPECT_EQ(pcm16_rms_dbfs(samples_of(0, 10)), -96);
  EXPECT_EQ(pcm16_rms_dbfs(samples_of(-32768, 10) + "x"), 0);
  // Half of full scale: 20 * log10(16384 / 32768) is -6.02.
  EXPECT_NEAR(pcm16_rms_dbfs(samples_of(16384, 10)), -6.02, 0.01);
  // One sample of -1 among 100 has an RMS of 0.1, which gives -110.31. So -96 stands for silence
  // and is not a lower bound.
  EXPECT_NEAR(pcm16_rms_dbfs(samples_of(-1, 1) + samples_of(0, 99)), -110.31, 0.01);
}

TEST(WavHeader, IsTheCanonicalOneAndItsTotalSizeDoesNotWrap) {
  // The total is the data size plus 36: 0x0102 + 0x24 = 0x0126, stored as 26 01. The suffix s
  // keeps the zero bytes in the string.
  EXPECT_EQ(wav_header({}, 0x0102),
            "RIFF\x26\x01\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x80\x3E\0\0\0\x7D\0\0\x02\0\x10\0"
            "data\x02\x01\0\0"s);
  // Adding 36 would pass 32 bits here, so the total stops at the largest value.
  EXPECT_EQ(wav_header({}, UINT32_MAX - 10).substr(4, 4), "\xFF\xFF\xFF\xFF");
}

class Wav : public testing::Test {
 protected:
  std::string recorded() { return read_wav_pcm(path).value().samples; }
  CoreResult<WavAudio> read(std::string_view file) { return read_wav_pcm(dir.write(kName, file)); }

  static constexpr char kName[] = "recordings/a.wav";
  TempDir dir;
  const fs::path path = dir / kName;
};

TEST_F(Wav, AFinishedRecordingHoldsEveryWholeSampleWithItsDurationAndLevel) {
  auto writer = WavWriter::create(path).value();
  std::string all;
  for (const std::size_t count : {1600, 1600, 1600, 9000, 1599}) {
    const std::string chunk = samples_of(static_cast<std::int16_t>(count), count);
    // Each chunk ends with half a sample, which must be dropped and not shift the samples after
    // it.
    writer.append(chunk + "x");
    all += chunk;
  }
  const RecordingSummary summary = writer.finalize().value();
  // 15399 samples at 16 per millisecond are 962.4, cut to 962.
  EXPECT_EQ(summary.duration_ms, 962);
  EXPECT_EQ(summary.rms_dbfs, pcm16_rms_dbfs(all));
  EXPECT_TRUE(dir.read(kName) == wav_header({}, all.size()) + all);
}

TEST_F(Wav, TheFileIsReadableAtEveryMomentAndCompletedWhenTheWriterIsDropped) {
  // Longer than the new recording, so leftovers would show if the file were not emptied.
  dir.write(kName, std::string(100'000, 'x'));
  const std::string first = samples_of(1, 1600);
  const std::string second = samples_of(2, 8000);
  {
    auto writer = WavWriter::create(path).value();
    EXPECT_EQ(dir.read(kName), wav_header({}, 0));
    writer.append(first);
    writer.refresh_header();
    writer.append(second);
    writer.append(first);
    // Only `first` came before the header refresh, so a reader sees just that much until the
    // writer goes.
    EXPECT_TRUE(recorded() == first);
  }
  EXPECT_TRUE(recorded() == first + second + first);
}

TEST_F(Wav, ARecordingThatCannotBeCreatedFails) {
  fs::create_directories(path);
  EXPECT_EQ(WavWriter::create(path).error().kind, CoreError::Io);
}

TEST_F(Wav, ReadingReportsTheFormatSkipsOtherChunksAndTakesWhatIsLeftOfTheSamples) {
  const WavFormat format{
      .encoding = 3, .channels = 2, .sample_rate = 48'000, .bits_per_sample = 32};
  // Offset 36 is where the data chunk begins. The inserted chunk has 3 bytes and one of padding,
  // which the reader must skip too. The data chunk promises 1000 bytes but holds 3.
  const auto audio = read(wav_header(format, 1000).insert(36, "LIST\x03\0\0\0odd\0"s) + "abc");
  EXPECT_EQ(audio.value().format, format);
  EXPECT_EQ(audio.value().samples, "abc");
}

TEST_F(Wav, ADamagedFileIsRefused) {
  const std::string good = wav_header({}, 0);
  const std::pair<std::string, std::string> cases[]{
      {good.substr(0, 43), "Invalid WAV header in "},
      {"RIFX" + good.substr(4), "Invalid WAV header in "},
      {good.substr(0, 36) + "LIST\0\0\0\0"s, "No 'data' chunk found in "},
      {good.substr(0, 36) + "fmt \x10\0\0\0cut"s, "No 'data' chunk found in "},
      {std::string(good).replace(16, 4, "\xFF\xFF\xFF\xFF"), "No 'data' chunk found in "},
  };
  for (const auto& [file, error] : cases) {
    EXPECT_EQ(read(file).error(), (CoreError{CoreError::AudioVault, error + path_to_utf8(path)}));
  }
}

}  // namespace
}  // namespace mirel

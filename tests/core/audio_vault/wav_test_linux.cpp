/*
 * Tests how WavWriter copes with a disk that takes no more data, imitated by a limit on file size.
 * FullDisk sets the limit for as long as it lives, so its scope decides which calls of the writer
 * meet the full disk.
 */
#include <sys/resource.h>

#include <csignal>

#include <gmock/gmock.h>

#include "core/audio_vault/wav_format.h"
#include "core/audio_vault/wav_writer.h"
#include "tests/support/temp_dir.h"

namespace mirel {
namespace {

// While it lives, no file can grow beyond a size.
class FullDisk {
 public:
  explicit FullDisk(rlim_t largest_file_bytes) {
    getrlimit(RLIMIT_FSIZE, &usual_limit_);
    // Only the soft limit is lowered; the hard one stays, so the destructor may raise the soft
    // limit again.
    const rlimit limit{largest_file_bytes, usual_limit_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &usual_limit_);
    std::signal(SIGXFSZ, usual_handler_);
  }

 private:
  rlimit usual_limit_{};
  // Without this the signal would end the process instead of letting the write fail. Member
  // initializers run before the constructor's body, so it is ignored before the limit drops.
  sighandler_t usual_handler_ = std::signal(SIGXFSZ, SIG_IGN);
};

TEST(WavWriter, AWriteThatBreaksOffInsideASampleCostsAGapButDoesNotGarbleTheRest) {
  const TempDir dir;
  auto writer = WavWriter::create(dir / "a.wav").value();
  const std::string before(6400, 'a');
  const std::string after(3200, 'c');
  writer.append(before);
  {
    // After the 44 bytes of header, 957 remain, an odd number, so the limit falls inside a sample.
    const FullDisk full(1001);
    writer.append(std::string(3200, 'b'));
  }
  writer.append(after);
  // 6400 + 3200 bytes are 4800 samples, or 300 ms; the lost chunk does not count.
  EXPECT_EQ(writer.finalize().value().duration_ms, 300);
  EXPECT_TRUE(read_wav_pcm(dir / "a.wav").value().samples == before + after);
}

TEST(WavWriter, StartingOnAFullDiskFailsAndLeavesNoFile) {
  const TempDir dir;
  // The temporary FullDisk lives to the end of the whole expression, so it covers create() and is
  // gone on the next line.
  const auto writer = (FullDisk(0), WavWriter::create(dir / "a.wav"));
  EXPECT_EQ(writer.error().kind, CoreError::Io);
  EXPECT_FALSE(path_exists(dir / "a.wav"));
}

TEST(WavWriter, FinishingOnAFullDiskFailsButKeepsWhatWasWritten) {
  const TempDir dir;
  auto writer = WavWriter::create(dir / "a.wav").value();
  const std::string written(6400, 'a');
  writer.append(written);
  writer.append(std::string(3200, 'b'));
  // Header and first chunk need 6444 bytes and fit; the second chunk would end at 9644.
  const auto finished = (FullDisk(7000), writer.finalize());
  EXPECT_EQ(finished.error().kind, CoreError::Io);
  EXPECT_TRUE(read_wav_pcm(dir / "a.wav").value().samples == written);
}

}  // namespace
}  // namespace mirel

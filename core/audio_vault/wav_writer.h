#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "core/audio_vault/pcm.h"
#include "core/base/files.h"

namespace mirel {

struct RecordingSummary {
  std::uint64_t duration_ms = 0;
  float rms_dbfs = kSilenceDbfs;
};

// Writes a recording while it is being made. The file is a valid WAV file at every moment, holding
// the audio up to the latest `refresh_header`, so a crash loses only what came after. Every member
// may wait for the disk. For one thread at a time.
class WavWriter {
 public:
  // Also creates the folder. Fails with `Io`.
  static CoreResult<WavWriter> create(const fs::path& path);

  WavWriter(WavWriter&&) = default;
  // Completes the file, as well as it can, when `finalize` was not called.
  ~WavWriter() { refresh_header(); }

  // Audio that cannot be written is left out of the recording, which goes on.
  void append(std::string_view pcm);
  void refresh_header();
  // Completes and closes the file. It is closed also when this fails, with `Io`.
  CoreResult<RecordingSummary> finalize();

 private:
  WavWriter() = default;

  CoreResult<> flush_samples();
  CoreResult<> flush_with_header();
  CoreResult<> write_at(std::uint64_t offset, std::string_view bytes);

  std::filebuf file_;
  std::string buffer_;
  std::uint64_t flushed_bytes_ = 0;
  RunningLevel level_;
};

}  // namespace mirel

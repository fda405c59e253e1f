#include "core/audio_vault/wav_writer.h"

#include <algorithm>
#include <limits>

#include "core/audio_vault/wav_format.h"

namespace mirel {
namespace {

constexpr std::size_t kBufferBytes = 8192;
constexpr std::uint64_t kMostBytesInHeader = std::numeric_limits<std::uint32_t>::max();

}  // namespace

CoreResult<WavWriter> WavWriter::create(const fs::path& path) {
  if (auto made = create_folders(path.parent_path()); !made) return std::unexpected(made.error());
  WavWriter writer;
  // The buffer is our own, so that after a failed write we still know what the file holds.
  writer.file_.pubsetbuf(nullptr, 0);
  if (!writer.file_.open(path, std::ios::out | std::ios::binary)) return last_io_failure();
  if (auto written = writer.flush_with_header(); !written) {
    writer.file_.close();
    std::error_code ignored;
    fs::remove(path, ignored);
    return std::unexpected(written.error());
  }
  return writer;
}

void WavWriter::append(std::string_view pcm) {
  pcm.remove_suffix(pcm.size() % kBytesPerSample);
  if (buffer_.size() + pcm.size() > kBufferBytes && !flush_samples()) return;
  buffer_ += pcm;
  level_.add(pcm);
}

void WavWriter::refresh_header() {
  if (file_.is_open()) std::ignore = flush_with_header();
}

CoreResult<RecordingSummary> WavWriter::finalize() {
  const auto written = flush_with_header();
  file_.close();
  if (!written) return std::unexpected(written.error());
  return RecordingSummary{flushed_bytes_ / kBytesPerMillisecond, level_.rms_dbfs()};
}

CoreResult<> WavWriter::flush_samples() {
  auto written = write_at(kWavHeaderBytes + flushed_bytes_, buffer_);
  if (written) {
    flushed_bytes_ += buffer_.size();
    buffer_.clear();
  }
  return written;
}

// The header needs no new space, so on a full disk it still comes to count the samples that fit.
CoreResult<> WavWriter::flush_with_header() {
  const auto samples = flush_samples();
  const auto header = write_at(0, wav_header({}, std::min(flushed_bytes_, kMostBytesInHeader)));
  return samples ? header : samples;
}

CoreResult<> WavWriter::write_at(std::uint64_t offset, std::string_view bytes) {
  const std::streampos position(offset);
  if (file_.pubseekpos(position) != position ||
      file_.sputn(bytes.data(), std::ssize(bytes)) != std::ssize(bytes)) {
    return last_io_failure();
  }
  return {};
}

}  // namespace mirel

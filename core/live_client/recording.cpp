/*
 * Keeps a dictation's audio twice: `capture_audio` appends each chunk to memory and sends it on to
 * a spawned task, which writes the WAV file on the blocking pool. The chunk sender also serves as
 * the end mark: once `finalize` drops it, the task drains what is left, completes the file and
 * sends its summary back.
 */
#include "core/live_client/recording.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

namespace mirel {
namespace {

// The most audio that a crash can take out of the file.
constexpr auto kHeaderRefreshPeriod = 2s;

Task<> write_file(Runtime& runtime, WavWriter writer, Mailbox<std::string> chunks,
                  Sender<RecordingSummary> written) {
  Instant header_refreshed_at = runtime.now();
  while (const auto chunk = co_await chunks.receive()) {
    // Looked at only when a chunk comes: with one every 100 ms, the header is rewritten with about
    // every twentieth.
    const bool refresh = runtime.now() - header_refreshed_at >= kHeaderRefreshPeriod;
    if (refresh) header_refreshed_at = runtime.now();
    co_await run_blocking(runtime, [&] {
      writer.append(*chunk);
      if (refresh) writer.refresh_header();
    });
  }
  const auto summary = co_await run_blocking(runtime, [&] { return writer.finalize(); });
  // On failure nothing is sent; the sender goes with the task, and `finalize` falls back on its
  // own figures.
  if (summary) written.send(*summary);
}

}  // namespace

Task<CoreResult<Recording>> Recording::create(Runtime& runtime, const AudioVault& vault) {
  std::string id = to_string(boost::uuids::random_generator()());
  RecordingPath file = vault.new_recording_path(id);
  auto writer = co_await run_blocking(runtime, [&] { return WavWriter::create(file.path); });
  if (!writer) co_return std::unexpected(writer.error());
  co_return Recording(runtime, std::move(id), std::move(file), std::move(*writer));
}

Recording::Recording(Runtime& runtime, std::string id, RecordingPath file, WavWriter writer)
    : runtime_(runtime), id_(std::move(id)), file_(std::move(file)), written_(runtime) {
  const Mailbox<std::string> chunks(runtime);
  unwritten_chunks_ = chunks;
  // The task gets no pointer to this object, since a `Recording` is moved while the task runs.
  runtime.spawn(write_file(runtime, std::move(writer), chunks, written_));
}

void Recording::capture_audio(std::string pcm) {
  if (!unwritten_chunks_) return;
  audio_.append(pcm);
  level_.add(pcm);
  unwritten_chunks_.send(std::move(pcm));
}

Task<RecordingSummary> Recording::finalize() {
  unwritten_chunks_ = {};
  const RecordingSummary in_memory{.duration_ms = audio_.size() / kBytesPerMillisecond,
                                   .rms_dbfs = level_dbfs()};
  const auto in_file = co_await written_.receive();
  co_return in_file.value_or(in_memory);
}

Task<> Recording::delete_file() {
  std::error_code ignored;
  co_await run_blocking(runtime_, [&] { fs::remove(file_.path, ignored); });
}

void Recording::release_audio() {
  // The job does nothing: the buffer sits in its capture and is freed with it.
  runtime_.post_blocking([audio = std::exchange(audio_, {})] {});
}

}  // namespace mirel

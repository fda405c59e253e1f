#pragma once

#include "core/audio_vault/audio_vault.h"
#include "core/audio_vault/wav_writer.h"
#include "core/base/sender.h"
#include "core/live_client/audio_buffer.h"

namespace mirel {

// A dictation's audio: in memory, from where it is sent and sent again, and in its WAV file. A task
// of its own writes the file, so a slow disk never holds up the stream. For the runtime thread.
class Recording {
 public:
  // A new file in the vault, under a new id. Fails with `Io`.
  static Task<CoreResult<Recording>> create(Runtime& runtime, const AudioVault& vault);

  const std::string& id() const { return id_; }
  const RecordingPath& file() const { return file_; }
  const AudioBuffer& audio() const { return audio_; }
  float level_dbfs() const { return level_.rms_dbfs(); }

  // Does nothing once `finalize` has begun.
  void capture_audio(std::string pcm);
  // Completes the file. Should that fail, the summary is of the audio in memory.
  Task<RecordingSummary> finalize();

  // These two are for after `finalize`.
  Task<> delete_file();
  // Frees the memory on the blocking pool, because an hour of audio takes a while.
  void release_audio();

 private:
  Recording(Runtime& runtime, std::string id, RecordingPath file, WavWriter writer);

  Runtime& runtime_;
  std::string id_;
  RecordingPath file_;
  AudioBuffer audio_;
  RunningLevel level_;
  Sender<std::string> unwritten_chunks_;
  Mailbox<RecordingSummary> written_;
};

}  // namespace mirel

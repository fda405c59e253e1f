#pragma once

#include "core/live_client/audio_buffer.h"
#include "core/live_client/finish_rules.h"
#include "core/live_client/pacer.h"
#include "core/live_client/service_connection.h"

namespace mirel {

// One connection of a live session, and how far it has got with the session's audio.
class LiveConnection : public ServiceConnection {
 public:
  // It is to send the audio from `first_byte` on.
  LiveConnection(const SpeechService& service, const SlotKey& key, VadMode vad_mode,
                 std::size_t first_byte, std::stop_token stop);

  SlotNumber slot() const { return slot_; }
  Instant connected_at() const { return connected_at_; }
  std::size_t sent_bytes() const { return sent_bytes_; }
  AnswerTimes& times() { return times_; }

  // When there is next something to send, as things stand; in the past when there is now.
  Instant next_send_at(const AudioBuffer& audio, bool audio_is_complete) const;
  // Sends that. A failure shows in `poll`.
  Task<> send_next(const AudioBuffer& audio);
  // From now on the audio goes out as fast as the connection takes it.
  void flush() { flushing_ = true; }

 private:
  bool owes_activity_start() const { return vad_mode_ == VadMode::Manual && !activity_start_sent_; }
  Task<> send_activity_start();
  Task<> send_chunk(const AudioBuffer& audio);
  Task<> send_end_of_input();

  Clock& clock_;
  SlotNumber slot_;
  VadMode vad_mode_;
  Instant connected_at_ = clock_.now();
  std::size_t sent_bytes_;
  bool activity_start_sent_ = false;
  bool flushing_ = false;
  Pacer pacer_;
  AnswerTimes times_;
};

}  // namespace mirel

/*
 * Feeds the session's audio through one connection in a fixed order: the activity start in manual
 * mode, then the audio in chunks, then the end of input. `next_send_at` says when the next of
 * these is due and `send_next` sends it, both deciding from the same state. That state moves on
 * only after a successful send.
 */
#include "core/live_client/live_connection.h"

namespace mirel {
namespace {

// Lets the service's own detection hear that the speech is over.
constexpr std::size_t kTrailingSilenceBytes = 200 * kBytesPerMillisecond;
// Earlier than any clock reading, so a caller's check of `now >= send_at` holds at once.
constexpr Instant kAtOnce = Instant::min();

}  // namespace

LiveConnection::LiveConnection(const SpeechService& service, const SlotKey& key, VadMode vad_mode,
                               std::size_t first_byte, std::stop_token stop)
    : ServiceConnection(service, key.key, std::move(stop)),
      clock_(service.runtime),
      slot_(key.slot),
      vad_mode_(vad_mode),
      sent_bytes_(first_byte) {}

Instant LiveConnection::next_send_at(const AudioBuffer& audio, bool audio_is_complete) const {
  if (!is_confirmed()) return kNever;
  if (owes_activity_start()) return kAtOnce;
  const std::size_t unsent_bytes = audio.size() - sent_bytes_;
  // While the recording grows, only full chunks go out; a shorter remainder waits for more audio
  // or for the end.
  if (!audio_is_complete && unsent_bytes < kChunkBytes) return kNever;
  if (unsent_bytes > 0) return flushing_ ? kAtOnce : pacer_.next_chunk_at();
  // All audio is out, so only the end of input is left, and it is sent once.
  return times_.end_of_input_at ? kNever : kAtOnce;
}

Task<> LiveConnection::send_next(const AudioBuffer& audio) {
  if (owes_activity_start()) return send_activity_start();
  return sent_bytes_ < audio.size() ? send_chunk(audio) : send_end_of_input();
}

Task<> LiveConnection::send_activity_start() {
  const RealtimeInput activity_start = build_activity_start();
  activity_start_sent_ = (co_await send(activity_start)).has_value();
}

Task<> LiveConnection::send_chunk(const AudioBuffer& audio) {
  const std::string pcm = audio.copy(sent_bytes_, kChunkBytes);
  const RealtimeInput chunk = build_audio_input(pcm);
  // Counted before the send is awaited, so the time spent sending does not push back the pace.
  pacer_.count_chunk(clock_.now());
  if (co_await send(chunk)) sent_bytes_ += pcm.size();
}

Task<> LiveConnection::send_end_of_input() {
  if (vad_mode_ == VadMode::Auto) {
    const RealtimeInput silence = build_audio_input(std::string(kTrailingSilenceBytes, '\0'));
    co_await send(silence);
  }
  const RealtimeInput end_of_input = build_end_of_input(vad_mode_);
  if (co_await send(end_of_input)) times_.end_of_input_at = clock_.now();
}

}  // namespace mirel

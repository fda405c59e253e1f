/*
 * Sends a complete recording to the speech service in chunks and gathers the text that comes back.
 * `transcribe_with_key_pool` takes keys from the rotation and gives each to `transcribe_buffer`,
 * which runs one `BufferExchange` and turns its fault into a `KeyFailure`. An exchange opens the
 * connection, sends the audio while reading what has arrived, marks the end of input and then
 * waits for the answer. Messages from both phases go into the same transcript, which is read once
 * the exchange has succeeded.
 */
#include "core/live_client/buffer_transcription.h"

#include "core/live_client/finish_rules.h"
#include "core/live_client/key_rotation.h"
#include "core/live_client/service_connection.h"
#include "core/live_client/transcript.h"

namespace mirel {
namespace {

// The pause after each chunk, which is all that keeps a long recording from flooding the service.
constexpr auto kDrainWait = 12ms;
constexpr auto kAnswerTimeout = 10s;
// A silent recording is given up only while the service has been quiet for this long.
constexpr auto kQuietSpell = 250ms;

bool is_connection_lost(const ServiceFault& fault) {
  return fault.kind == ServiceFault::Closed || fault.kind == ServiceFault::SocketFailed;
}

// One run over one connection. It keeps a reference to the job and does not copy the audio, so the
// job must outlive it.
class BufferExchange {
 public:
  BufferExchange(const SpeechService& service, const SlotKey& key, const BufferJob& job)
      : runtime_(service.runtime),
        job_(job),
        slot_(key.slot),
        connection_(service, key.key, job.stop),
        transcript_(job.options.mode) {}

  // `outcome` holds the first failure, and each later step is skipped once it is set. The last
  // chunk may be shorter than the others, and an empty recording goes straight from the opening to
  // the end mark.
  Task<ServiceResult<>> run() {
    auto outcome = co_await begin();
    for (std::size_t sent = 0; outcome && sent < job_.pcm.size(); sent += kChunkBytes) {
      const RealtimeInput chunk = build_audio_input(job_.pcm.substr(sent, kChunkBytes));
      outcome = co_await connection_.send(chunk);
      if (outcome) outcome = co_await drain();
    }
    const RealtimeInput end_of_input = build_end_of_input(job_.options.vad_mode);
    if (outcome) outcome = co_await connection_.send(end_of_input);
    if (outcome) outcome = co_await await_answer();
    co_return outcome;
  }

  const TranscriptAccumulator& transcript() const { return transcript_; }

 private:
  Task<ServiceResult<>> begin() {
    const auto confirmed = co_await connection_.open_confirmed(job_.options);
    if (!confirmed) co_return confirmed;
    if (job_.contact) job_.contact->got_through();
    job_.events.send(live_event::Connected{.recovered = false, .slot = slot_});
    // In automatic mode the audio can follow at once. Otherwise the start mark must go out before
    // the first chunk, to pair with the activity end that `build_end_of_input` gives for manual
    // mode.
    if (job_.options.vad_mode == VadMode::Auto) co_return confirmed;
    const RealtimeInput activity_start = build_activity_start();
    co_return co_await connection_.send(activity_start);
  }

  // A lost connection is left for the next send to report.
  Task<ServiceResult<>> drain() {
    // Takes in messages until one wait passes without any. Each message starts a new 12 ms wait,
    // so the pause is at least that long on a working connection: ten seconds of audio make 100
    // chunks and about 1.2 s of waiting.
    for (;;) {
      const auto message = co_await connection_.receive(runtime_.now() + kDrainWait);
      if (!message && !is_connection_lost(message.error())) {
        co_return std::unexpected(message.error());
      }
      if (!message || !*message) co_return ServiceResult<>();
      take_in(**message);
    }
  }

  Task<ServiceResult<>> await_answer() {
    // Set before the level is measured, so that the measuring counts towards the ten seconds.
    // Running out of time is no failure: the exchange then succeeds with whatever text was
    // committed, perhaps none.
    const Instant deadline = runtime_.now() + kAnswerTimeout;
    // Measuring goes through the whole recording, so it runs on the blocking pool and does not
    // hold up other tasks.
    const float level_dbfs =
        co_await run_blocking(runtime_, [this] { return pcm16_rms_dbfs(job_.pcm); });
    // Stays out of reach until the service reports the end of an activity in a recording below the
    // speech threshold.
    Instant silence_stop = kNever;
    while (runtime_.now() < deadline) {
      const Instant quiet_at = std::min(deadline, runtime_.now() + kQuietSpell);
      const auto message = co_await connection_.receive(quiet_at);
      if (!message) co_return judge(message.error());
      if (!*message) {
        // Looked at only after a spell without messages. A message that arrives after the silence
        // stop is therefore still taken in, and the wait for quiet begins again.
        if (runtime_.now() >= silence_stop) break;
        continue;
      }
      const TranscriptUpdate update = take_in(**message);
      if (update.final_received || update.turn_complete) break;
      if (update.activity_end && level_dbfs < kSpeechThresholdDbfs) {
        // The earlier time is kept, so repeated activity ends cannot put off the stop.
        silence_stop = std::min(silence_stop, runtime_.now() + kSilenceWait);
      }
    }
    co_return ServiceResult<>();
  }

  // Once all the audio is sent, a connection that ends has not necessarily failed.
  ServiceResult<> judge(const ServiceFault& fault) const {
    // An orderly close is accepted even without text and gives an empty transcript. A broken
    // socket is forgiven only if some text was committed, and every other fault stands.
    if (fault.kind == ServiceFault::Closed) return {};
    if (fault.kind == ServiceFault::SocketFailed && transcript_.has_committed_text()) return {};
    return std::unexpected(fault);
  }

  TranscriptUpdate take_in(const ServerMessage& message) {
    TranscriptUpdate update = transcript_.apply_server_message(message);
    report_progress(update, job_.events);
    return update;
  }

  Runtime& runtime_;
  const BufferJob& job_;
  SlotNumber slot_;
  ServiceConnection connection_;
  TranscriptAccumulator transcript_;
};

}  // namespace

Task<std::expected<BufferTranscript, KeyFailure>> transcribe_buffer(const SpeechService& service,
                                                                    const SlotKey& key,
                                                                    const BufferJob& job) {
  // Taken before the connection is opened, so the latency includes connecting as well as sending
  // and waiting.
  const Instant started_at = service.runtime.now();
  BufferExchange exchange(service, key, job);
  if (const auto outcome = co_await exchange.run(); !outcome) {
    const ServiceFault& fault = outcome.error();
    co_return std::unexpected(KeyFailure{failure_kind(fault), to_core_error(fault)});
  }
  co_return BufferTranscript{.text = exchange.transcript().committed_text(),
                             .language = exchange.transcript().language(),
                             .latency_ms = whole_milliseconds(service.runtime.now() - started_at),
                             .slot = key.slot};
}

Task<CoreResult<BufferTranscript>> transcribe_with_key_pool(const SpeechService& service,
                                                            const BufferJob& job,
                                                            TriedSlots tried) {
  KeyRotation rotation(service.keys, std::move(tried));
  std::optional<CoreError> last_error;
  for (std::uint32_t attempt = 1; !job.stop.stop_requested(); ++attempt) {
    // The error of the previous attempt goes along, so that the rotation can report it when no key
    // is left.
    const auto key = rotation.next_key(last_error);
    if (!key) co_return std::unexpected(key.error());
    job.events.send(
        live_event::ConnectAttempt{.retry = attempt > 1, .attempt = attempt, .slot = key->slot});

    auto transcript = co_await transcribe_buffer(service, *key, job);
    if (transcript) {
      service.keys.record_success(key->slot, transcript->latency_ms);
      co_return std::move(*transcript);
    }
    const auto& [kind, error] = transcript.error();
    // A stop during an attempt arrives as this error. Leaving before the booking keeps it from
    // counting as a failure of the key.
    if (error.kind == CoreError::Cancelled) break;
    service.keys.record_failure(key->slot, kind, core_error_text(error));
    if (job.contact) job.contact->failed(describe_failure(kind, error));
    // Copied, because `error` refers into `transcript`, which ends with this round.
    last_error = error;
  }
  co_return core_failure(CoreError::Cancelled);
}

}  // namespace mirel

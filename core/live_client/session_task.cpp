#include "core/live_client/session_task.h"

#include "core/live_client/buffer_transcription.h"
#include "core/live_client/live_stream.h"

namespace mirel {
namespace {

// Anything shorter is a slip of the finger.
constexpr std::uint64_t kShortestReplayMs = 350;

// Shared by the task that streams and the one that takes the commands, so that a command never
// waits for the network. Dropping it closes the events and tells whoever still awaits an answer.
class Session {
 public:
  Session(SpeechService service, LiveSessionOptions options, Recording recording,
          Sender<LiveEvent> events)
      : service_(std::move(service)),
        options_(std::move(options)),
        recording_(std::move(recording)),
        events_(std::move(events)) {}

  Task<> run() {
    co_await stream_.run();
    const bool cut_short = give_up_.stop_requested();
    LiveSessionResult result = co_await finish_session(cut_short);
    if (cancel_.stop_requested()) co_await recording_.delete_file();
    // Concluded before it was told to finish: the answer waits for the question.
    while (!reply_ && !cancel_.stop_requested() && !abandoned_) co_await asked_.wait();
    reply_.send(std::move(result));
    recording_.release_audio();
  }

  void obey(live_command::Audio audio) {
    recording_.capture_audio(std::move(audio.pcm));
    stream_.wake();
  }

  void obey(live_command::Finish finish) {
    if (cancel_.stop_requested()) return;
    reply_ = std::move(finish.reply);
    asked_.notify();
    stream_.end_input(finish.fast_finish);
    if (recording_.audio().size() == 0) stream_.hang_up();
  }

  void obey(live_command::Cancel cancel) {
    cancellations_.push_back(std::move(cancel));
    reply_ = {};
    cancel_.request_stop();
    give_up_.request_stop();
    stream_.hang_up();
    asked_.notify();
  }

  void obey(live_command::Conclude) {
    give_up_.request_stop();
    stream_.hang_up();
  }

  void abandon() {
    abandoned_ = true;
    stream_.hang_up();
    asked_.notify();
  }

 private:
  // `cut_short`: the stream was given up before its text was complete.
  Task<LiveSessionResult> finish_session(bool cut_short) {
    const RecordingSummary summary = co_await recording_.finalize();
    LiveSessionResult result{.recording_id = recording_.id(),
                             .wav_path = recording_.file().path,
                             .wav_filename = recording_.file().filename,
                             .transcript = stream_.text(),
                             .detected_language = stream_.language(),
                             .duration_ms = summary.duration_ms,
                             .api_key_slot = stream_.current_slot(),
                             .rms_dbfs = summary.rms_dbfs,
                             .session_recovered = stream_.has_reconnected()};
    const bool user_spoke =
        summary.duration_ms >= kShortestReplayMs && summary.rms_dbfs > kSpeechThresholdDbfs;
    if (result.transcript.empty() && user_spoke && !cut_short) {
      co_await rescue_by_replay(result);
      cut_short = give_up_.stop_requested();
    }
    if (result.transcript.empty()) result.transcript = stream_.last_interim();
    // Part of the text would pass for all of it; none says that it is still to be transcribed.
    if (cut_short) result.transcript.clear();
    result.service_failure = contact_.failure();
    result.elapsed_ms = whole_milliseconds(service_.runtime.now() - started_at_);
    co_return result;
  }

  Task<> rescue_by_replay(LiveSessionResult& result) {
    events_.send(
        live_event::KeySwitch{result.api_key_slot, result.api_key_slot,
                              "Replaying locally stored audio through healthy Gemini key"});
    // When a full pool has failed, the network was more likely at fault than every key.
    TriedSlots tried = stream_.tried_slots();
    if (tried.size() >= kSlotCount) tried.clear();

    const AudioBuffer& audio = recording_.audio();
    const std::string pcm =
        co_await run_blocking(service_.runtime, [&] { return audio.copy(0, audio.size()); });
    const BufferJob job{pcm, options_, events_, give_up_.get_token(), &contact_};
    auto replay = co_await transcribe_with_key_pool(service_, job, std::move(tried));
    if (!replay || replay->text.empty()) co_return;

    result.transcript = std::move(replay->text);
    if (replay->language) result.detected_language = std::move(replay->language);
    result.api_key_slot = replay->slot;
    result.session_recovered = true;
    result.used_replay_fallback = true;
  }

  const SpeechService service_;
  const LiveSessionOptions options_;
  const Instant started_at_ = service_.runtime.now();
  Recording recording_;
  Sender<LiveEvent> events_;
  ServiceContact contact_;
  LiveStream stream_{service_, options_, recording_, events_, contact_};
  Sender<LiveSessionResult> reply_;
  Wakeup asked_{service_.runtime};  // for a `Finish`, once the result is ready
  bool abandoned_ = false;          // no command will come
  std::stop_source cancel_;
  std::stop_source give_up_;  // on the text, by a cancel or a conclusion
  std::vector<live_command::Cancel> cancellations_;
};

Task<> take_commands(std::shared_ptr<Session> session, Mailbox<LiveCommand> commands) {
  while (auto command = co_await commands.receive()) {
    std::visit([&](auto& which) { session->obey(std::move(which)); }, *command);
  }
  session->abandon();
}

}  // namespace

Task<> run_live_session(SpeechService service, LiveSessionOptions options, Recording recording,
                        Mailbox<LiveCommand> commands, Sender<LiveEvent> events) {
  Runtime& runtime = service.runtime;
  const Sender<LiveCommand> close_at_the_end(commands);
  const auto session = std::make_shared<Session>(std::move(service), std::move(options),
                                                 std::move(recording), std::move(events));
  runtime.spawn(take_commands(session, commands));
  co_await session->run();
}

}  // namespace mirel

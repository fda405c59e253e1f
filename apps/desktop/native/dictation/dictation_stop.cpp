#include "core/base/log.h"
#include "core/base/system.h"
#include "core/base/text.h"
#include "dictation/dictation.h"
#include "dictation/sounds.h"

namespace mirel {
namespace {

// Anything shorter and without words was a slip of the finger.
constexpr std::uint64_t kShortestKeptRecordingMs = 200;
// Longer than the longest hold of an outcome on the pill.
constexpr Duration kPauseBeforeReleasingMemory = std::chrono::seconds(5);

// Words that are typed as they come are on the screen already, so there is no waiting for better.
bool finishes_fast(const DictationSession& session) {
  return session.config.live_typing_mode == LiveTypingMode::LiveDirect &&
         !session.destination.is_test_pad;
}

HudState outcome_state(HudState shown, const DictationSession& session,
                       const LiveSessionResult& recording, const Delivery& delivery) {
  // A sample state may have replaced the dictation's own while it was listening.
  shown.mode = session.config.transcription_mode;
  shown.vad_mode = session.config.vad_mode;
  shown.is_test_pad = session.destination.is_test_pad;
  shown.status = delivery.outcome.hud_status;
  shown.message = delivery.outcome.message;
  shown.interim_text.clear();
  shown.final_text = delivery.text;
  shown.detected_language = recording.detected_language;
  shown.target_app = delivery.target_label;
  shown.active_slot = recording.api_key_slot;
  shown.started_at_ms.reset();
  shown.elapsed_ms = recording.duration_ms;
  shown.session_recovered = recording.session_recovered;
  return shown;
}

DictationResult dictation_result(const LiveSessionResult& recording, const Delivery& delivery) {
  return {.recording_id = recording.recording_id,
          .transcript = delivery.text,
          .detected_language = recording.detected_language,
          .duration_ms = recording.duration_ms,
          .insertion_status = delivery.outcome.insertion_status,
          .target_app = delivery.target_label,
          .api_key_slot = recording.api_key_slot,
          .session_recovered = recording.session_recovered,
          .used_replay_fallback = recording.used_replay_fallback,
          .latency_ms = recording.elapsed_ms};
}

}  // namespace

Task<Result<DictationResult>> Dictation::stop(Turn turn) {
  auto session = take_session();
  if (!session) co_return failure("No active dictation session.");
  const Finishing finishing(*this, session->transcription);
  const Hud::Generation generation = hud.take_over();
  turn.reset();

  const AppConfig config = state.settings.current_config();
  play(stop_sound(), config);
  // At once: the tray offering to stop a dictation that is already stopping would start another.
  sync_tray();
  const HudState processing = show_processing(*session);
  co_await close_microphone(*session);
  const auto recording =
      co_await finish_live_session(session->transcription, finishes_fast(*session));
  if (!recording) {
    const std::string error = core_error_text(recording.error());
    if (hud.belongs_to(generation)) show_error(idle_hud_state(config), error);
    state.emit_keys_updated();
    co_return std::unexpected(error);
  }

  // The text comes first; everything that can wait for the disk follows it.
  const Delivery delivery = co_await deliver(*recording, *session, config, injector, runtime);
  co_await run_blocking(runtime, [&] {
    store_recording(*recording, *session, delivery);
    state.emit_vault_updated();
  });
  state.emit_keys_updated();
  if (hud.belongs_to(generation)) {
    hud.set_hud_state(outcome_state(processing, *session, *recording, delivery));
    hud.settle_hud_after_hold(delivery.outcome.hold);
  }
  release_memory_after_a_pause();
  if (delivery.injector_failed) co_return std::unexpected(*delivery.outcome.message);
  co_return dictation_result(*recording, delivery);
}

Task<> Dictation::cancel(Turn turn) {
  auto session = take_session();
  hud.take_over();
  turn.reset();

  if (session) play(cancel_chime(), state.settings.current_config());
  sync_tray();
  hud.settle();
  if (!session) co_return;
  co_await close_microphone(*session);
  co_await cancel_live_session(session->transcription);
}

std::optional<DictationSession> Dictation::take_session() {
  hotkeys.end_hotkey_session();
  if (session_ && session_->live_typing) session_->live_typing->close();
  return std::exchange(session_, std::nullopt);
}

Task<> Dictation::close_microphone(DictationSession& session) {
  co_await run_blocking(runtime, [&] { session.capture.reset(); });
}

HudState Dictation::show_processing(const DictationSession& session) {
  HudState shown = hud.current();
  shown.status = HudStatus::Processing;
  shown.elapsed_ms = whole_milliseconds(runtime.now() - session.started_at);
  shown.message.reset();
  hud.set_hud_state(shown);
  return shown;
}

// Storing an entry writes the whole vault to its file and sends it to the pages. The allocator
// keeps what that freed, more with each recording the vault holds, and part of it is freed only
// once the pages have had the list; so the memory goes back when the user pauses.
void Dictation::release_memory_after_a_pause() {
  release_memory_ = runtime.set_alarm(runtime.now() + kPauseBeforeReleasingMemory,
                                      [this] { runtime.post_blocking(release_freed_memory); });
}

// Runs on the blocking pool.
void Dictation::store_recording(const LiveSessionResult& recording, const DictationSession& session,
                                const Delivery& delivery) {
  if (recording.duration_ms < kShortestKeptRecordingMs && delivery.text.empty()) {
    std::error_code ignored;
    fs::remove(recording.wav_path, ignored);
    return;
  }
  const auto& target = session.destination.target;
  const auto stored = state.audio_vault->upsert_vault_entry(
      {.id = recording.recording_id,
       .created_at = runtime.utc_now(),
       .wav_filename = recording.wav_filename,
       .duration_ms = recording.duration_ms,
       .rms_dbfs = recording.rms_dbfs,
       .transcript = delivery.text,
       .detected_language = recording.detected_language,
       .mode = session.config.transcription_mode,
       .target_app = delivery.target_label,
       .target_app_icon = target ? icons.ensure_app_icon(*target) : std::nullopt,
       .insertion_status = std::string(name_of(delivery.outcome.insertion_status)),
       .api_key_slot = recording.api_key_slot,
       .session_recovered = recording.session_recovered,
       .word_count = count_words(delivery.text)});
  if (!stored) {
    kAppLog.warn("Failed to persist Audio Vault entry: {}", core_error_text(stored.error()));
  }
}

}  // namespace mirel

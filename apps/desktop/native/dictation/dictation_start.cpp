/*
 * Brings a dictation up in a fixed order: destination, speech session, microphone, and only then
 * session_, the sound and the pill. A failure on the way therefore leaves session_ as it was, and
 * goes through fail_to_start, which frees the hotkeys and shows the error. The caller's turn is
 * held across every wait in start, so no stop or cancel can slip in between the steps. Detection
 * and the opening of the microphone run through run_blocking, off the runtime thread.
 */
#include "core/base/text.h"
#include "dictation/dictation.h"
#include "dictation/session_events.h"
#include "dictation/sounds.h"

namespace mirel {
namespace {

bool is_studio(const TargetApp& app) {
  return equals_ignoring_ascii_case(app.window_title, "mirel studio") ||
         equals_ignoring_ascii_case(app.window_title, "vendaro");
}

Destination find_destination(Foreground& foreground, const AppConfig& config,
                             const std::optional<std::string>& source_text,
                             std::optional<bool> test_pad_mode) {
  // A source text counts only in Smart mode and when it is more than white space.
  const bool is_voice_edit = config.transcription_mode == TranscriptionMode::Smart && source_text &&
                             !is_blank(*source_text);
  auto target = test_pad_mode == true ? std::nullopt : detect_target_app(foreground);
  // An explicit mode wins over both guesses: with false, even a voice edit goes to the window in
  // front. Left open, with the studio in front, this becomes true and the target is dropped below,
  // so there is no label, no live typing and no icon.
  const bool is_test_pad = test_pad_mode.value_or(is_voice_edit || (target && is_studio(*target)));
  if (is_test_pad) target.reset();
  return {std::move(target), is_test_pad, is_voice_edit};
}

HudState opening_state(const Destination& destination, const AppConfig& config) {
  HudState shown = idle_hud_state(config);
  shown.target_app = destination.label();
  shown.is_test_pad = destination.is_test_pad;
  shown.is_voice_edit = destination.is_voice_edit;
  return shown;
}

}  // namespace

Task<Result<>> Dictation::start(HotkeyOrigin origin, std::optional<std::string> source_text,
                                std::optional<bool> test_pad_mode) {
  // A dictation begun now would still be listening when the program ends, and its words be lost.
  if (is_winding_down_) {
    hotkeys.end_hotkey_session();
    co_return failure("Vendaro is quitting.");
  }
  const AppConfig config = state.settings.current_config();
  // Taken before the first wait, so that an earlier dictation which is still finishing no longer
  // draws its outcome over this one.
  const Hud::Generation generation = hud.take_over();
  const Destination destination = co_await run_blocking(
      runtime, [&] { return find_destination(foreground, config, source_text, test_pad_mode); });
  HudState shown = opening_state(destination, config);

  const Mailbox<LiveEvent> events(runtime);
  LiveSessionOptions options = live_session_options(config);
  // Moved only now, because find_destination has read it above.
  options.source_text = std::move(source_text);
  auto starting = start_live_session(speech, *state.audio_vault, std::move(options), events);
  auto transcription = co_await std::move(starting);
  if (!transcription) co_return fail_to_start(shown, core_error_text(transcription.error()));

  auto capture = co_await open_microphone(config, *transcription);
  if (!capture) {
    // The session is already running by now, and would be left open without a microphone to feed
    // it.
    co_await cancel_live_session(*transcription);
    co_return fail_to_start(shown, capture.error());
  }

  // From here on a stop or a cancel finds a session to take. Both handles move into it, so the
  // locals must not be used below.
  session_.emplace(origin, destination, config, runtime.now(), std::move(*transcription),
                   std::move(*capture), live_typing_for(destination, config));
  play(start_sound(), config);
  shown.status = HudStatus::Connecting;
  // Wall-clock time for the pill, whereas elapsed times are counted from session_->started_at,
  // which comes from runtime.now().
  shown.started_at_ms = whole_milliseconds(runtime.utc_now().time_since_epoch());
  hud.show(shown);
  sync_tray();
  hotkeys.arm_escape_cancel();
  // The task shares live_typing with the session, so the object outlives a stop that closes it
  // while a word is still being typed.
  runtime.spawn(run_session_events(events, hud, generation, shown, runtime, session_->started_at,
                                   session_->live_typing));
  // Fetched now, because the window may be closed by the time the recording is stored.
  if (destination.target) {
    // The target is copied, since this job may run after the coroutine and its locals are gone.
    runtime.post_blocking([this, target = *destination.target] { icons.ensure_app_icon(target); });
  }
  co_return Result<>();
}

Task<Result<AudioCaptureHandle>> Dictation::open_microphone(
    const AppConfig& config, const LiveSessionHandle& transcription) {
  // The chunk callback holds its own copy of the handle: start later moves the one it was given
  // into session_.
  const CaptureCallbacks callbacks{
      .on_chunk = [transcription](std::string_view pcm) { send_audio_chunk(transcription, pcm); },
      .on_levels = [events = state.events](
                       const AudioLevels& levels) { events.emit(kAudioLevelsEvent, levels); }};
  co_return co_await run_blocking(runtime, [&] {
    return start_audio_capture(microphone, runtime, config.microphone_device, callbacks);
  });
}

std::shared_ptr<LiveTyping> Dictation::live_typing_for(const Destination& destination,
                                                       const AppConfig& config) {
  const auto& target = destination.target;
  if (!target || config.live_typing_mode == LiveTypingMode::Off) return nullptr;
  const PasteProfile profile = pick_paste_profile(config, target->exe_name, target->window_title);
  return std::make_shared<LiveTyping>(runtime, injector, target->hwnd,
                                      profile.shift_enter_newlines);
}

std::unexpected<std::string> Dictation::fail_to_start(HudState shown, std::string error) {
  // Otherwise the keys would still count a hands-free dictation as running, and ignore
  // push-to-talk.
  hotkeys.end_hotkey_session();
  show_error(std::move(shown), error);
  return std::unexpected(std::move(error));
}

}  // namespace mirel

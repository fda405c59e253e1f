/*
 * Runs commands and hotkey actions one at a time: each waits for its turn on a single lock and
 * only then looks at the session. Stopping, cancelling and toggling take the turn over, so the
 * public methods must not hold it themselves. Stops still in progress are kept in a list, which
 * shutdown waits on before it gives up on them.
 */
#include "dictation/dictation.h"

#include "core/base/log.h"

namespace mirel {
namespace {

// A recording given up on still has its file completed and its entry written, which takes moments.
constexpr Duration kLongestConclusion = 500ms;

}  // namespace

Dictation::Dictation(DictationServices services)
    : DictationServices(std::move(services)), dictation_lock_(runtime), stop_ended_(runtime) {}

Task<Result<>> Dictation::start_dictation_session(std::optional<std::string> source_text,
                                                  std::optional<bool> test_pad_mode) {
  // Held until the start has succeeded or failed, so no other action meets a half-started session.
  const Turn turn = co_await dictation_lock_.lock();
  if (session_) co_return failure("A dictation session is already active.");
  // The origin matters later: releasing the push-to-talk key does not stop a session started by a
  // command.
  co_return co_await start(HotkeyOrigin::Command, std::move(source_text), test_pad_mode);
}

Task<Result<DictationResult>> Dictation::stop_dictation_session() {
  Turn turn = co_await dictation_lock_.lock();
  // Moving the turn leaves it to `stop` when the next action may begin.
  co_return co_await stop(std::move(turn));
}

Task<> Dictation::cancel_dictation_session() {
  Turn turn = co_await dictation_lock_.lock();
  co_await cancel(std::move(turn));
}

Task<> Dictation::toggle_dictation_session() {
  Turn turn = co_await dictation_lock_.lock();
  co_await toggle(std::move(turn));
}

// The action is judged in its turn, not when the key was pressed: by then the start that a quick
// release belongs to has succeeded or failed.
Task<> Dictation::dispatch_hotkey_action(HotkeyAction action) {
  Turn turn = co_await dictation_lock_.lock();
  switch (action) {
    case HotkeyAction::Start:
      if (!session_) {
        const auto started = co_await start(HotkeyOrigin::PushToTalk, std::nullopt, false);
        if (!started)
          kAppLog.warn("Hotkey start dictation failed (PushToTalk): {}", started.error());
      }
      break;
    case HotkeyAction::Stop:
      // Releasing the key ends only a session that the key is still holding open. One that was
      // promoted, toggled or started by a command goes on.
      if (session_ && session_->origin == HotkeyOrigin::PushToTalk) {
        const auto stopped = co_await stop(std::move(turn));
        if (!stopped) kAppLog.debug("Hotkey stop dictation skipped/failed: {}", stopped.error());
      }
      break;
    case HotkeyAction::PromoteToHandsFree:
      if (session_) {
        // With the origin changed, the release that follows no longer matches the Stop case.
        session_->origin = HotkeyOrigin::Toggle;
      } else {
        // There is nothing to promote if the start failed or the session has ended, so the hotkey
        // side is told to end its own session too.
        hotkeys.end_hotkey_session();
      }
      break;
    case HotkeyAction::Toggle: co_await toggle(std::move(turn)); break;
    case HotkeyAction::Cancel:
      if (session_) co_await cancel(std::move(turn));
      break;
  }
}

Task<> Dictation::toggle(Turn turn) {
  if (session_) {
    co_await stop(std::move(turn));
    co_return;
  }
  const auto started = co_await start(HotkeyOrigin::Toggle, std::nullopt, false);
  if (!started) kAppLog.warn("Hotkey toggle dictation failed: {}", started.error());
}

// After the cancel there are two waits: first `patience` for stops to end by themselves, then 500
// ms for those told to conclude. With a patience of 2 s that is about 2.5 s at most.
Task<> Dictation::wind_down(Duration patience) {
  is_winding_down_ = true;
  co_await cancel_dictation_session();
  co_await await_stops(runtime.now() + patience);
  for (const LiveSessionHandle& transcription : finishing_) conclude_live_session(transcription);
  co_await await_stops(runtime.now() + kLongestConclusion);
}

// One wake means only that some stop ended, so the list is tested again each time. All the waits
// share one deadline.
Task<> Dictation::await_stops(Instant deadline) {
  while (!finishing_.empty() && runtime.now() < deadline) co_await stop_ended_.wait(deadline);
}

// Lists a stop for as long as this object lives. The kept iterator must stay valid while other
// stops come and go.
Dictation::Finishing::Finishing(Dictation& owner, const LiveSessionHandle& transcription)
    : owner_(owner), listed_(owner.finishing_.insert(owner.finishing_.end(), transcription)) {}

Dictation::Finishing::~Finishing() {
  // The entry goes before the notification, so a woken waiter finds the list already shorter. As a
  // destructor this also runs when a stop leaves by an exception.
  owner_.finishing_.erase(listed_);
  owner_.stop_ended_.notify();
}

void Dictation::follow_settings() {
  sync_tray();
  hud.follow_settings(session_.has_value());
}

// Takes the state by value and replaces only status and message; its other fields are shown as the
// caller set them.
void Dictation::show_error(HudState shown, std::string error) {
  shown.status = HudStatus::Error;
  shown.message = std::move(error);
  hud.show(shown);
  hud.settle_hud_after_hold(kErrorHold);
}

void Dictation::play(std::string_view sound, const AppConfig& config) {
  if (config.sound_effects_enabled) sound_player.play(sound);
}

void Dictation::sync_tray() {
  // Reads the session and the settings as they are now, so call it after changing either.
  tray.sync_tray(session_.has_value(), state.settings.current_config());
}

}  // namespace mirel

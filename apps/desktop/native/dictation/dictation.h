// A dictation from the key press to the inserted text and its entry in the vault.
#pragma once

#include <list>
#include <memory>
#include <optional>
#include <string>

#include "core/base/async.h"
#include "dictation/delivery.h"
#include "dictation/dictation_result.h"
#include "dictation/dictation_session.h"
#include "hotkey/hotkey_controller.h"
#include "injector/app_icon_cache.h"
#include "platform/sound_player.h"
#include "state/app_state.h"
#include "state/hud.h"
#include "tray/tray.h"

namespace mirel {

struct DictationServices {
  Runtime& runtime;
  const SpeechService& speech;
  AppState& state;
  Hud& hud;
  Tray& tray;
  HotkeyController& hotkeys;
  Foreground& foreground;
  std::shared_ptr<AudioInput> microphone;
  SoundPlayer& sound_player;
  Injector& injector;
  AppIconCache& icons;
};

// Starts, stops and cancels dictations. Requests take effect in the order in which their tasks were
// started, however quickly they follow each other. One dictation listens at a time, but the next
// may start while an earlier one is still being finished. For the runtime thread.
class Dictation : private DictationServices {
 public:
  explicit Dictation(DictationServices services);

  // With a `source_text`, the speech says how to change that text. When `test_pad_mode` is left
  // open, such a dictation and one with the studio in front go to the studio's test pad.
  Task<Result<>> start_dictation_session(std::optional<std::string> source_text,
                                         std::optional<bool> test_pad_mode);
  // Resumes when the text is inserted and stored.
  Task<Result<DictationResult>> stop_dictation_session();
  // Discards the running dictation, recording and all.
  Task<> cancel_dictation_session();
  Task<> toggle_dictation_session();
  // An action that does not fit the running dictation is dropped.
  Task<> dispatch_hotkey_action(HotkeyAction action);
  // For quitting. Discards the running dictation, and gives those that are finishing until
  // `patience` has passed to get their text; the others are then stored without it, so that they
  // can be transcribed again. Resumes when every stop has ended, or soon after the patience. From
  // its call on, every start is refused.
  Task<> wind_down(Duration patience);

  // Brings the tray and the pill in line with changed settings.
  void follow_settings();

 private:
  using Turn = AsyncMutex::Lock;

  // Lists a stop among those that are finishing for as long as it exists.
  class Finishing {
   public:
    Finishing(Dictation& owner, const LiveSessionHandle& transcription);
    Finishing(const Finishing&) = delete;
    Finishing& operator=(const Finishing&) = delete;
    ~Finishing();

   private:
    Dictation& owner_;
    std::list<LiveSessionHandle>::iterator listed_;
  };

  // A start keeps its caller's turn to the end; a stop or a cancel gives it up once the session
  // is taken.
  Task<Result<>> start(HotkeyOrigin origin, std::optional<std::string> source_text,
                       std::optional<bool> test_pad_mode);
  Task<Result<DictationResult>> stop(Turn turn);
  Task<> cancel(Turn turn);
  Task<> toggle(Turn turn);

  // dictation_start.cpp
  Task<Result<AudioCaptureHandle>> open_microphone(const AppConfig& config,
                                                   const LiveSessionHandle& transcription);
  std::shared_ptr<LiveTyping> live_typing_for(const Destination& destination,
                                              const AppConfig& config);
  std::unexpected<std::string> fail_to_start(HudState shown, std::string error);

  // dictation_stop.cpp
  std::optional<DictationSession> take_session();
  Task<> close_microphone(DictationSession& session);
  HudState show_processing(const DictationSession& session);
  void store_recording(const LiveSessionResult& recording, const DictationSession& session,
                       const Delivery& delivery);
  void release_memory_after_a_pause();

  Task<> await_stops(Instant deadline);
  void show_error(HudState shown, std::string error);
  void play(std::string_view sound, const AppConfig& config);
  void sync_tray();

  AsyncMutex dictation_lock_;
  bool is_winding_down_ = false;
  std::optional<DictationSession> session_;
  std::list<LiveSessionHandle> finishing_;
  Wakeup stop_ended_;
  Alarm release_memory_;
};

}  // namespace mirel

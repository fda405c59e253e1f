/*
 * Builds a made-up pill state from a request and shows it through the real `Hud`. The status name
 * picks a sample, members given in the request replace the sample's, and the result goes to
 * `show_sample` and back to the caller. An unknown status fails before the pill is touched.
 */
#include "state/hud_demo.h"

#include <cmath>

#include "audio_capture/level_meter.h"
#include "core/base/text.h"

namespace mirel {
namespace {

constexpr std::uint64_t kSampleElapsedMs = 2450;

std::optional<HudStatus> status_named(std::string_view given) {
  // Forgiving about case, outer spaces and hyphens: " Copied-Fallback " becomes "copied_fallback",
  // which the table knows.
  const std::string name = replace_all(ascii_lower(trim(given)), "-", "_");
  // "copiedFallback" has no separator left once lowered, so the table's "copied_fallback" would
  // not match it.
  if (name == "copiedfallback") return HudStatus::CopiedFallback;
  for (const auto& known : json_form(Of<HudStatus>{})) {
    if (known.text == name) return known.value;
  }
  return std::nullopt;
}

HudState sample_state(HudStatus status, const AppConfig& config, UtcTime now) {
  HudState state = idle_hud_state(config);
  state.status = status;
  state.detected_language = "bn";
  state.target_app = "WhatsApp";
  state.active_slot = 1;
  state.elapsed_ms = kSampleElapsedMs;
  switch (status) {
    case HudStatus::Idle: state.elapsed_ms = 0; break;
    case HudStatus::Connecting: break;
    case HudStatus::Listening:
      state.interim_text = "আমি WhatsApp-এ বাংলা আর English একসাথে বলছি…";
      state.started_at_ms = whole_milliseconds(now.time_since_epoch());
      break;
    case HudStatus::Recovering:
      state.interim_text = "Replaying your buffered speech cleanly…";
      state.from_slot = 1;
      // Shows a finished switch from slot 1 to slot 2, so the active slot is the new one.
      state.active_slot = state.to_slot = 2;
      state.message = "Reconnecting";
      state.session_recovered = true;
      break;
    case HudStatus::Processing:
      state.final_text = "Send the update to the team on WhatsApp.";
      break;
    case HudStatus::Inserted:
      state.final_text = "I'll join the call in five minutes — সব তৈরি!";
      break;
    case HudStatus::CopiedFallback:
      state.final_text = "I'll join the call in five minutes!";
      state.message = "Copied";
      break;
    case HudStatus::Error: state.message = "Simulated error state"; break;
  }
  return state;
}

void take_given_members(HudState& state, const HudDemoRequest& request) {
  const auto take = [](auto& member, const auto& given) {
    // Only an absent member keeps the sample's value; an empty string that was given replaces it.
    if (given) member = *given;
  };
  take(state.message, request.message);
  take(state.target_app, request.target_app);
  take(state.active_slot, request.active_slot);
  take(state.from_slot, request.from_slot);
  take(state.to_slot, request.to_slot);
  take(state.interim_text, request.interim_text);
  take(state.final_text, request.final_text);
  take(state.detected_language, request.detected_language);
  take(state.mode, request.mode);
}

// A gable, highest in the middle.
AudioLevels sample_levels() {
  constexpr float kMiddle = (kMeterBars - 1) / 2.0f;
  AudioLevels levels{.rms = 0.42f};
  for (std::size_t i = 0; i < kMeterBars; ++i) {
    // The distance from the middle is scaled to run from 0 to 1, so the end bars get 0.82 - 0.533
    // = 0.287. With five bars the middle is 2 and the levels are 0.287, 0.5535, 0.82, 0.5535,
    // 0.287. A single bar would divide by zero.
    levels.bars[i] = 0.82f - 0.533f * std::abs(i - kMiddle) / kMiddle;
  }
  return levels;
}

}  // namespace

Result<HudState> simulate_hud_state(const HudDemoRequest& request, Hud& hud, AppState& state,
                                    UtcTime now) {
  const auto status = status_named(request.status);
  if (!status) return failure("Unknown HUD status '{}'", request.status);
  HudState sample = sample_state(*status, state.settings.current_config(), now);
  take_given_members(sample, request);

  hud.show_sample(sample);
  // Sent after the state, so the pages have been told of listening before the levels come.
  if (status == HudStatus::Listening) state.events.emit(kAudioLevelsEvent, sample_levels());
  return sample;
}

}  // namespace mirel

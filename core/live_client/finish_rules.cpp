#include "core/live_client/finish_rules.h"

#include <algorithm>

namespace mirel {
namespace {

constexpr auto kFastFinishDelay = 120ms;
// A final is often followed by another, more so when the service cuts the speech up itself.
constexpr auto kSettleAfterFinalAuto = 180ms;
constexpr auto kSettleAfterFinalManual = 100ms;
// The text may have been final before the user let go, and then nothing more will come.
constexpr auto kSettleWithCommittedText = 1200ms;
constexpr auto kAnswerTimeoutWithText = 4500ms;
constexpr auto kAnswerTimeoutWithoutText = 8000ms;

}  // namespace

void AnswerTimes::note(const TranscriptUpdate& update, Instant now) {
  if (update.activity_end && !first_activity_end_at) first_activity_end_at = now;
  if (update.final_received && end_of_input_at) final_after_end_at = now;
}

bool completes_answer(const AnswerState& state, const TranscriptUpdate& update) {
  if (!state.times.end_of_input_at) return false;
  if (update.final_received) return update.turn_complete || state.fast_finish;
  return update.turn_complete &&
         (state.vad_mode == VadMode::Manual || state.has_committed_text || state.fast_finish);
}

Instant check_finish_rules(const AnswerState& state) {
  const auto& [end_of_input, activity_end, last_final] = state.times;
  if (!end_of_input) return kNever;
  const bool has_text = state.has_committed_text || state.has_interim;

  Instant end = *end_of_input + (has_text ? kAnswerTimeoutWithText : kAnswerTimeoutWithoutText);
  const auto end_by = [&](Instant instant) { end = std::min(end, instant); };
  if (state.fast_finish && has_text) end_by(*end_of_input + kFastFinishDelay);
  if (last_final) {
    end_by(*last_final +
           (state.vad_mode == VadMode::Auto ? kSettleAfterFinalAuto : kSettleAfterFinalManual));
  }
  if (activity_end && state.has_committed_text && !state.has_interim) {
    end_by(*end_of_input + kSettleWithCommittedText);
  }
  if (activity_end && state.level_dbfs < kSpeechThresholdDbfs) end_by(*activity_end + kSilenceWait);
  return end;
}

}  // namespace mirel

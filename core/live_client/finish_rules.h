// When a live session stops waiting for the service, once the user has finished speaking.
#pragma once

#include <optional>

#include "core/base/time.h"
#include "core/live_client/transcript.h"

namespace mirel {

// A recording below this level is taken to hold no speech.
inline constexpr float kSpeechThresholdDbfs = -46;
// How long such a recording waits for text after the service has reported the end of speech.
inline constexpr auto kSilenceWait = 1800ms;

// Of one connection; its successor starts afresh.
struct AnswerTimes {
  std::optional<Instant> end_of_input_at;
  std::optional<Instant> first_activity_end_at;
  std::optional<Instant> final_after_end_at;

  void note(const TranscriptUpdate& update, Instant now);
};

struct AnswerState {
  AnswerTimes times;
  VadMode vad_mode = VadMode::Auto;
  bool fast_finish = false;
  bool has_committed_text = false;
  bool has_interim = false;
  float level_dbfs = kSilenceDbfs;
};

// Whether the message behind `update`, already counted in `state`, completes the answer.
bool completes_answer(const AnswerState& state, const TranscriptUpdate& update);

// When the session ends unless the service says more; `kNever` before the end of input is sent.
Instant check_finish_rules(const AnswerState& state);

}  // namespace mirel

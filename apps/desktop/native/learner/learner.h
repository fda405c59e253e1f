// Hydrogen, the vocabulary learner. It shows recent transcripts to a language model, and adds the
// English terms that the model finds in them to the vocabulary that every dictation sends along.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/base/async.h"
#include "core/base/guarded.h"
#include "core/hydrogen_vocab/hydrogen_status.h"
#include "core/live_client/service.h"
#include "learner/recent_transcripts.h"
#include "state/app_state.h"

namespace mirel {

struct HydrogenSyncResult {
  std::vector<std::string> added_terms;
  std::optional<SlotNumber> used_slot;
  std::optional<std::string> skipped_reason;  // why the model was not asked
  std::uint64_t vocab_total = 0;

  bool operator==(const HydrogenSyncResult&) const = default;
};

// Owns the learner's state and hydrogen_vocab.json. What it is given must outlive it.
class Learner {
 public:
  // A forced run is one that the user asked for: it does not mind being turned off or too early,
  // and with nothing new to read it reads the latest transcripts again.
  enum Trigger { Scheduled, Forced };

  // Reads the file; one that cannot be read counts as none.
  Learner(AppState& app, const SpeechService& speech);

  // Callable from any thread; never waits for a run.
  HydrogenStatus hydrogen_status();

  // Runs take turns. The pages hear of every one that got as far as reading the transcripts.
  Task<Result<HydrogenSyncResult>> run_hydrogen_vocab_sync(Trigger trigger);
  // Looks every minute whether a run is due. Never ends.
  Task<> hydrogen_scheduler_loop();

 private:
  Task<CoreResult<HydrogenSyncResult>> learn(const RecentTranscripts& recent,
                                             const AppConfig& config, HydrogenState& state);
  // These two wait for the disk.
  void finish(const HydrogenState& state, const CoreResult<HydrogenSyncResult>& result);
  void install_terms(const std::vector<std::string>& terms);

  std::vector<ApiKeySlot> key_slots() const;

  AppState& app_;
  const SpeechService& speech_;
  Runtime& runtime_;
  // A run works on a copy, and puts that here when it ends.
  Guarded<HydrogenState> hydrogen_state_;
  AsyncMutex hydrogen_sync_lock_;
};

constexpr auto json_form(Of<HydrogenSyncResult>) {
  using T = HydrogenSyncResult;
  return record("HydrogenSyncResult", member("addedTerms", &T::added_terms),
                member("usedSlot", &T::used_slot), member("skippedReason", &T::skipped_reason),
                member("vocabTotal", &T::vocab_total));
}

}  // namespace mirel

#include "learner/learner.h"

#include "core/base/log.h"
#include "core/hydrogen_vocab/hydrogen_messages.h"
#include "core/hydrogen_vocab/term_merge.h"
#include "core/hydrogen_vocab/term_request.h"

namespace mirel {
namespace {

constexpr auto kPauseAfterStart = 15s;
constexpr auto kPauseBetweenChecks = 60s;
constexpr std::size_t kMostTranscriptsReadAgain = 25;

HydrogenSyncResult skipped(std::string reason, const AppConfig& config) {
  return {.skipped_reason = std::move(reason), .vocab_total = config.custom_vocabulary.size()};
}

std::chrono::minutes interval_of(const AppConfig& config) {
  return std::chrono::minutes(config.hydrogen_vocab.interval_minutes);
}

std::optional<std::string> reason_to_wait(const AppConfig& config, const HydrogenState& state,
                                          UtcTime now) {
  if (!config.hydrogen_vocab.enabled) return "Hydrogen auto-learn is turned off";
  if (state.last_run_at > now - interval_of(config)) return "Waiting for next 12-minute window";
  return std::nullopt;
}

UtcTime read_up_to(const AppConfig& config, const HydrogenState& state, UtcTime now) {
  return state.last_synced_at.value_or(state.last_run_at.value_or(now - interval_of(config)));
}

}  // namespace

Learner::Learner(AppState& app, const SpeechService& speech)
    : app_(app),
      speech_(speech),
      runtime_(speech.runtime),
      hydrogen_state_(load_hydrogen_state(app.paths.hydrogen_state_path).value_or(HydrogenState{})),
      hydrogen_sync_lock_(runtime_) {}

HydrogenStatus Learner::hydrogen_status() {
  const AppConfig config = app_.settings.current_config();
  const std::vector<ApiKeySlot> slots = key_slots();
  const auto state = hydrogen_state_.lock();
  HydrogenState empty;
  return build_hydrogen_status(state ? *state : empty, slots, config, runtime_.utc_now());
}

Task<> Learner::hydrogen_scheduler_loop() {
  co_await sleep_for(runtime_, kPauseAfterStart);
  for (;;) {
    const auto result = co_await run_hydrogen_vocab_sync(Scheduled);
    if (!result) kAppLog.debug("Hydrogen auto-vocab check: {}", result.error());
    co_await sleep_for(runtime_, kPauseBetweenChecks);
  }
}

Task<Result<HydrogenSyncResult>> Learner::run_hydrogen_vocab_sync(Trigger trigger) {
  const auto turn = co_await hydrogen_sync_lock_.lock();
  const AppConfig config = app_.settings.current_config();
  HydrogenState state = hydrogen_state_.copy().value_or(HydrogenState{});
  const UtcTime now = runtime_.utc_now();
  if (auto reason = reason_to_wait(config, state, now); reason && trigger == Scheduled) {
    co_return skipped(std::move(*reason), config);
  }

  const auto entries =
      co_await run_blocking(runtime_, [&] { return app_.audio_vault->load_vault_index(); });
  if (!entries) co_return failure_from("Failed to read Audio Vault", entries);
  RecentTranscripts recent = entries_with_text_since(**entries, read_up_to(config, state, now));
  if (recent.texts.empty() && trigger == Forced) {
    recent = entries_with_text(**entries, kMostTranscriptsReadAgain);
  }

  // A run that asks the model counts from when it asks, which reading the vault may have delayed.
  state.last_run_at = recent.texts.empty() ? now : runtime_.utc_now();
  const auto result = co_await learn(recent, config, state);
  co_await run_blocking(runtime_, [&] { finish(state, result); });
  if (!result) co_return std::unexpected(core_error_text(result.error()));
  co_return *result;
}

Task<CoreResult<HydrogenSyncResult>> Learner::learn(const RecentTranscripts& recent,
                                                    const AppConfig& config, HydrogenState& state) {
  if (recent.texts.empty()) co_return skipped("No new speech transcripts to analyze", config);
  const HydrogenVocabConfig& settings = config.hydrogen_vocab;
  std::vector<std::string> vocabulary = config.custom_vocabulary;
  if (vocabulary.size() >= settings.max_vocabulary_size) {
    co_return skipped(fmt::format("Vocabulary reached {} term limit", settings.max_vocabulary_size),
                      config);
  }

  const TermRequest request{.prompt = build_hydrogen_prompt(vocabulary, recent.texts),
                            .slots = key_slots(),
                            .max_requests_per_key_per_day = settings.max_requests_per_key_per_day,
                            .today = format_utc_date(*state.last_run_at)};
  const auto suggested = co_await request_terms(speech_, request, state);
  if (!suggested) co_return std::unexpected(suggested.error());

  auto added = merge_learned_terms(vocabulary, suggested->candidates, settings.max_vocabulary_size);
  state.last_synced_at = recent.newest;
  state.total_terms_learned += added.size();
  if (!added.empty()) state.last_added_terms = added;
  co_return HydrogenSyncResult{.added_terms = std::move(added),
                               .used_slot = suggested->slot,
                               .vocab_total = vocabulary.size()};
}

void Learner::finish(const HydrogenState& state, const CoreResult<HydrogenSyncResult>& result) {
  hydrogen_state_.store(state);
  // At worst the next start reads some transcripts again.
  std::ignore = save_hydrogen_state(state, app_.paths.hydrogen_state_path);
  if (result && !result->added_terms.empty()) install_terms(result->added_terms);
  app_.events.emit(kHydrogenUpdatedEvent, hydrogen_status());
}

// Into the settings as they are now, which the user may have changed while the model was thinking.
void Learner::install_terms(const std::vector<std::string>& terms) {
  auto change = app_.settings.begin_change();
  std::ranges::copy(terms, std::back_inserter(change.config.custom_vocabulary));
  normalize_app_config(change.config);
  if (const auto saved = change.save(); !saved) {
    kAppLog.warn("Failed saving Hydrogen-learned vocabulary: {}", core_error_text(saved.error()));
  }
  change.commit();
}

std::vector<ApiKeySlot> Learner::key_slots() const {
  const auto pool = app_.key_pool.lock();
  return pool ? pool->slots : default_slots();
}

}  // namespace mirel

/*
 * Decides what becomes of a transcript, trying the routes in a fixed order: nothing to deliver,
 * the test pad, live typing, and last the injector. The first route that applies settles the
 * outcome, which pairs the status for the result with what the pill shows and for how long.
 * Failures of the injector come back as an outcome, not as an exception.
 */
#include "dictation/delivery.h"

#include "core/base/text.h"
#include "core/config/snippets.h"

namespace mirel {
namespace {

constexpr Duration kSuccessHold = 650ms;
constexpr Duration kCopiedHold = 1400ms;
constexpr Duration kNothingHeardHold = 1600ms;
constexpr std::uint64_t kShortestSpeechMs = 250;

Outcome success(InsertionStatus status) { return {status, HudStatus::Inserted, kSuccessHold}; }

Outcome failed(std::optional<std::string> message) {
  return {InsertionStatus::Failed, HudStatus::Error, kErrorHold, std::move(message)};
}

Outcome nothing_heard(std::uint64_t duration_ms) {
  // A silent recording of 250 ms says "No speech", one of 249 ms "Too short".
  return {InsertionStatus::Empty, HudStatus::Error, kNothingHeardHold,
          duration_ms >= kShortestSpeechMs ? "No speech" : "Too short"};
}

// "No speech" would blame the user for what the network or the service did.
Outcome nothing_heard(const LiveSessionResult& recording) {
  if (const auto& failure = recording.service_failure) {
    return {InsertionStatus::Empty, HudStatus::Error, kErrorHold, *failure};
  }
  return nothing_heard(recording.duration_ms);
}

Outcome outcome_of(const InsertionOutcome& insertion) {
  switch (insertion.kind) {
    case InsertionKind::Inserted: return success(InsertionStatus::Inserted);
    case InsertionKind::CopiedFallback:
      return {InsertionStatus::CopiedFallback, HudStatus::CopiedFallback, kCopiedHold, "Copied"};
    case InsertionKind::Nothing: return {InsertionStatus::Empty, HudStatus::Idle, kSuccessHold};
    case InsertionKind::Failed: return failed(insertion.message);
  }
  // Each kind must return above; reaching this point is undefined behaviour, so a new kind needs
  // its own case.
  std::unreachable();
}

void insert_text_job(Delivery& delivery, const Destination& destination, const AppConfig& config,
                     Injector& injector) {
  try {
    const auto insertion = injector.insert_text(delivery.text, config, destination.target);
    delivery.outcome = outcome_of(insertion);
    // The session's own label stands unless the injector reports one.
    if (insertion.target_label) delivery.target_label = insertion.target_label;
  } catch (const std::exception& exception) {
    // The text stays in `delivery`, so it is still returned to the caller, and the flag tells this
    // apart from a failure the injector reported itself.
    delivery.outcome = failed(fmt::format("Injector task failed: {}", exception.what()));
    delivery.injector_failed = true;
  }
}

}  // namespace

Task<Delivery> deliver(const LiveSessionResult& recording, const DictationSession& session,
                       const AppConfig& config, Injector& injector, Runtime& runtime) {
  Delivery delivery{.text = apply_snippets(config, trim(recording.transcript)),
                    .target_label = session.destination.label()};
  // Tested after the snippets, so it covers both a blank transcript and one that they reduce to
  // nothing.
  if (delivery.text.empty()) {
    delivery.outcome = nothing_heard(recording);
    co_return delivery;
  }
  if (session.destination.is_test_pad) {
    // The text is only returned; neither live typing nor the injector is involved.
    delivery.outcome = success(InsertionStatus::TestPad);
    co_return delivery;
  }
  if (session.live_typing) {
    const bool completed = co_await session.live_typing->complete(delivery.text);
    // When live typing cannot complete the text, the injector gets the whole of it.
    if (completed) {
      delivery.outcome = success(InsertionStatus::Inserted);
      co_return delivery;
    }
  }
  // The job borrows this coroutine's locals, so it has to be awaited before they go out of scope.
  co_await run_blocking(runtime,
                        [&] { insert_text_job(delivery, session.destination, config, injector); });
  co_return delivery;
}

}  // namespace mirel

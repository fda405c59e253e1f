/*
 * Folds each event of a live session into one HUD state, shows it, and then passes interim and
 * final texts on to live typing. The typing is awaited before the next event is received, so words
 * reach the window in the order they came. Each reflect overload changes only the fields its event
 * speaks for, and the rest carry over.
 */
#include "dictation/session_events.h"

namespace mirel {
namespace {

using namespace live_event;

void reflect(const ConnectAttempt& attempt, HudState& state) {
  // A first attempt leaves any status but Idle alone.
  if (attempt.retry) {
    state.status = HudStatus::Recovering;
  } else if (state.status == HudStatus::Idle) {
    state.status = HudStatus::Connecting;
  }
  state.active_slot = attempt.slot;
}

void reflect(const Connected& connected, HudState& state) {
  state.status = HudStatus::Listening;
  state.active_slot = connected.slot;
  // Once set, the flag stays for the whole dictation, while the message goes with the next plain
  // connection.
  state.session_recovered |= connected.recovered;
  state.message = connected.recovered ? std::optional<std::string>("Recovered") : std::nullopt;
}

void reflect(const Interim& interim, HudState& state) {
  state.status = HudStatus::Listening;
  state.interim_text = interim.text;
  // An event without a language keeps the one detected earlier.
  if (interim.language) state.detected_language = interim.language;
}

void reflect(const Final& final, HudState& state) {
  state.final_text = final.text;
  state.interim_text.clear();
  if (final.language) state.detected_language = final.language;
}

void reflect(const KeySwitch& key_switch, HudState& state) {
  state.status = HudStatus::Recovering;
  state.session_recovered = true;
  state.from_slot = key_switch.from_slot;
  state.active_slot = state.to_slot = key_switch.to_slot;
  state.message = key_switch.message;
}

void reflect(const Warning& warning, HudState& state) { state.message = warning.message; }

}  // namespace

// The dictation's own state, not what the pill shows: a sample state in between leaves no trace.
Task<> run_session_events(Mailbox<LiveEvent> events, Hud& hud, Hud::Generation generation,
                          HudState shown, const Clock& clock, Instant started_at,
                          std::shared_ptr<LiveTyping> live_typing) {
  HudState state = std::move(shown);
  while (const auto event = co_await events.receive()) {
    // Checked after each wait, so an event that arrives once the pill has changed hands is neither
    // shown nor typed.
    if (!hud.is_owned_by(generation)) break;
    state.elapsed_ms = whole_milliseconds(clock.now() - started_at);
    // Every event type needs its own reflect overload, or this does not compile.
    std::visit([&](const auto& happened) { reflect(happened, state); }, *event);
    hud.set_hud_state(state);

    if (!live_typing) continue;
    if (const auto* interim = std::get_if<Interim>(&*event)) {
      co_await live_typing->on_interim(interim->text);
    } else if (const auto* final = std::get_if<Final>(&*event)) {
      co_await live_typing->on_final(final->text);
    }
  }
  events.close();
}

}  // namespace mirel

/*
 * Drives the pill by pairing each state sent to the pages with showing, docking or hiding the
 * overlay. Two counters decide who may touch it: `take_over` moves both, a sample only the first.
 * After `take_over` returns 5, a sample makes `belongs_to(5)` false while `is_owned_by(5)` stays
 * true.
 */
#include "state/hud.h"

namespace mirel {

Hud::Hud(Runtime& runtime, Settings& settings, Overlay& overlay, PageEvents events)
    : runtime_(runtime),
      settings_(settings),
      overlay_(overlay),
      events_(events),
      state_(idle_hud_state(settings.current_config())) {}

HudState Hud::current() {
  auto state = state_.copy();
  return state ? std::move(*state) : idle_hud_state(settings_.current_config());
}

Hud::Generation Hud::take_over() {
  hold_.reset();
  return owner_ = ++session_generation_;
}

void Hud::show_sample(const HudState& state) {
  hold_.reset();
  ++session_generation_;
  if (state.status == HudStatus::Idle) {
    set_hud_state(state);
    dock_or_hide();
  } else {
    show(state);
  }
}

void Hud::set_hud_state(const HudState& state) {
  state_.store(state);
  events_.emit(kHudStateEvent, state);
}

void Hud::show(const HudState& state) {
  overlay_.show_overlay(settings_.current_config().pill_position);
  set_hud_state(state);
}

void Hud::settle() {
  set_hud_state(idle_hud_state(settings_.current_config()));
  dock_or_hide();
}

void Hud::settle_hud_after_hold(Duration hold) {
  // `settle` checks no generation when the alarm fires; it spares a newer owner only because
  // `take_over` and `show_sample` reset `hold_` first.
  hold_ = runtime_.set_alarm(runtime_.now() + hold, [this] { settle(); });
}

void Hud::dock_or_hide() {
  const AppConfig config = settings_.current_config();
  if (config.keep_idle_pill_docked) {
    overlay_.show_overlay(config.pill_position);
  } else {
    overlay_.hide_overlay();
  }
}

void Hud::follow_settings(bool is_dictating) {
  const AppConfig config = settings_.current_config();
  overlay_.position_overlay(config.pill_position);
  // A running dictation gets the new position but keeps its state and stays on the screen.
  if (is_dictating) return;
  if (config.keep_idle_pill_docked) set_hud_state(idle_hud_state(config));
  dock_or_hide();
}

}  // namespace mirel

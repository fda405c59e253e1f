#pragma once

#include <cstdint>

#include "core/base/guarded.h"
#include "core/base/runtime.h"
#include "overlay/overlay.h"
#include "state/hud_state.h"
#include "state/page_events.h"
#include "state/settings.h"

namespace mirel {

// The pill: what it shows and whether it is on the screen. Dictations overlap, since one may still
// be finishing when the next begins, so the pill belongs to whoever took it over last, and the
// others must leave it alone. For the runtime thread, except `current`.
class Hud {
 public:
  using Generation = std::uint64_t;

  Hud(Runtime& runtime, Settings& settings, Overlay& overlay, PageEvents events);

  HudState current();

  // Also withdraws the earlier owner's `settle_hud_after_hold`.
  Generation take_over();
  // A sample state withdraws the hold and keeps a finishing dictation's outcome off the pill, yet
  // the running dictation keeps the pill: its next event replaces the sample.
  void show_sample(const HudState& state);
  // No other dictation, cancel or sample has taken the pill over since `generation` did.
  bool belongs_to(Generation generation) const { return generation == session_generation_; }
  // No one but a sample has taken the pill over since `generation` did.
  bool is_owned_by(Generation generation) const { return generation == owner_; }

  void set_hud_state(const HudState& state);
  // The same, and brings the pill onto the screen if it is hidden.
  void show(const HudState& state);
  // Idle, and docked or hidden as the settings say.
  void settle();
  void settle_hud_after_hold(Duration hold);
  // Shows the pill or hides it, as the settings say of an idle one.
  void dock_or_hide();
  // Acts on changed settings without disturbing a running dictation.
  void follow_settings(bool is_dictating);

 private:
  Runtime& runtime_;
  Settings& settings_;
  Overlay& overlay_;
  const PageEvents events_;
  Guarded<HudState> state_;
  Generation session_generation_ = 0;
  Generation owner_ = 0;
  Alarm hold_;
};

}  // namespace mirel

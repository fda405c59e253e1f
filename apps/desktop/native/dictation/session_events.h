#pragma once

#include <memory>

#include "core/base/async.h"
#include "core/live_client/live_types.h"
#include "dictation/live_typing.h"
#include "state/hud.h"

namespace mirel {

// Shows a session's progress on the pill, starting from `shown`, and hands its words to
// `live_typing` when there is one. Ends with the session, or as soon as another dictation or a
// cancel has taken the pill from `generation`.
Task<> run_session_events(Mailbox<LiveEvent> events, Hud& hud, Hud::Generation generation,
                          HudState shown, const Clock& clock, Instant started_at,
                          std::shared_ptr<LiveTyping> live_typing);

}  // namespace mirel

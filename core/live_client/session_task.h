#pragma once

#include "core/live_client/live_command.h"
#include "core/live_client/recording.h"
#include "core/live_client/service.h"

namespace mirel {

// The life of one session, from its first connection to its result. Closes `commands` at the end.
Task<> run_live_session(SpeechService service, LiveSessionOptions options, Recording recording,
                        Mailbox<LiveCommand> commands, Sender<LiveEvent> events);

}  // namespace mirel

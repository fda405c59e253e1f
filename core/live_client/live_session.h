// One dictation's transcription. A session records its audio to the vault, streams it to the
// speech service, and moves to another key when a connection fails. Such failures never reach the
// caller as errors: they are booked against their keys, show in the events, and at worst leave the
// transcript empty.
#pragma once

#include <string_view>

#include "core/audio_vault/audio_vault.h"
#include "core/base/sender.h"
#include "core/live_client/live_command.h"
#include "core/live_client/live_types.h"
#include "core/live_client/service.h"

namespace mirel {

// Copies drive the same session. When the last one is dropped, the session ends as if finished,
// and keeps its recording.
struct LiveSessionHandle {
  // Not an aggregate, so that a temporary one is safe inside a `co_await` expression.
  LiveSessionHandle(Runtime& owner, Sender<LiveCommand> sender)
      : runtime(&owner), commands(std::move(sender)) {}

  Runtime* runtime;
  Sender<LiveCommand> commands;
};

// Creates the recording and returns; the session connects in the background. Give it a
// `Mailbox<LiveEvent>`, which gets every event before the result and is closed when the session
// ends or fails to start. Fails with `NoApiKeys`, `Config` or `Io`.
Task<CoreResult<LiveSessionHandle>> start_live_session(const SpeechService& service,
                                                       const AudioVault& vault,
                                                       LiveSessionOptions options,
                                                       Sender<LiveEvent> events = {});

// For any thread; never waits. Audio for a session that has ended is dropped.
void send_audio_chunk(const LiveSessionHandle& handle, std::string_view pcm);

// Says that the audio is complete, and awaits the text. With `fast_finish` it settles for the first
// text there is, interim words included. Fails only when the session was ended by another call.
Task<CoreResult<LiveSessionResult>> finish_live_session(LiveSessionHandle handle, bool fast_finish);

// Ends the session at once, whatever it is doing, and resumes when its recording is deleted.
Task<> cancel_live_session(LiveSessionHandle handle);

// For any thread; never waits. Gives up on the text: the session completes its recording and
// answers `finish_live_session`, sooner or later, with no transcript.
void conclude_live_session(const LiveSessionHandle& handle);

}  // namespace mirel

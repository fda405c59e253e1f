/*
 * Starts a session as a background task and gives callers a handle that steers it by posting
 * commands to its mailbox. Sending audio and concluding only post; finishing and cancelling also
 * put a mailbox of their own into the command and wait on it.
 */
#include "core/live_client/live_session.h"

#include "core/key_pool/key_store.h"
#include "core/live_client/session_task.h"

namespace mirel {
namespace {

// A pool that cannot be locked and a pool without usable keys give different errors, since the
// user has to act differently on them.
CoreResult<> require_usable_key(const KeyStore& keys) {
  const auto pool = keys.lock();
  if (!pool) return core_failure(CoreError::Config, kKeyPoolPoisoned);
  if (!pool->has_usable_key()) return core_failure(CoreError::NoApiKeys);
  return {};
}

}  // namespace

Task<CoreResult<LiveSessionHandle>> start_live_session(const SpeechService& service,
                                                       const AudioVault& vault,
                                                       LiveSessionOptions options,
                                                       Sender<LiveEvent> events) {
  // Checked before the recording is created, so a start that fails for lack of keys leaves no
  // recording behind.
  if (const auto usable = require_usable_key(service.keys); !usable) {
    co_return std::unexpected(usable.error());
  }
  auto recording = co_await Recording::create(service.runtime, vault);
  if (!recording) co_return std::unexpected(recording.error());

  const Mailbox<LiveCommand> commands(service.runtime);
  service.runtime.spawn(run_live_session(service, std::move(options), std::move(*recording),
                                         commands, std::move(events)));
  co_return LiveSessionHandle(service.runtime, commands);
}

// The bytes are copied into the command, because the caller's view may be gone by the time the
// task reads them.
void send_audio_chunk(const LiveSessionHandle& handle, std::string_view pcm) {
  if (!pcm.empty()) handle.commands.send(live_command::Audio{std::string(pcm)});
}

Task<CoreResult<LiveSessionResult>> finish_live_session(LiveSessionHandle handle,
                                                        bool fast_finish) {
  const Mailbox<LiveSessionResult> reply(*handle.runtime);
  if (!handle.commands.send(live_command::Finish{reply, fast_finish})) {
    co_return core_failure(CoreError::Protocol, "Live session task stopped unexpectedly");
  }
  auto result = co_await reply.receive();
  // An empty result means that the task dropped the reply without answering, for instance because
  // another call ended the session.
  if (!result) co_return core_failure(CoreError::Protocol, "Live session finish channel closed");
  co_return std::move(*result);
}

void conclude_live_session(const LiveSessionHandle& handle) {
  handle.commands.send(live_command::Conclude{});
}

Task<> cancel_live_session(LiveSessionHandle handle) {
  const Mailbox<std::monostate> acknowledgement(*handle.runtime);
  handle.commands.send(live_command::Cancel{acknowledgement});
  // No value is expected; the wait ends when the task drops its end of the mailbox.
  co_await acknowledgement.receive();
}

}  // namespace mirel

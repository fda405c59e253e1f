// Transcribes a recording that is already complete, many times faster than it was spoken.
#pragma once

#include <expected>
#include <stop_token>
#include <string_view>

#include "core/base/sender.h"
#include "core/live_client/live_types.h"
#include "core/live_client/service.h"

namespace mirel {

// What it refers to must outlive the transcription.
struct BufferJob {
  std::string_view pcm;
  const LiveSessionOptions& options;
  Sender<LiveEvent> events;           // optional
  std::stop_token stop;               // optional; ends the work with `Cancelled`
  ServiceContact* contact = nullptr;  // optional; told of each confirmation and failure
};

struct BufferTranscript {
  std::string text;  // committed text only; may be empty
  std::optional<std::string> language;
  std::uint64_t latency_ms = 0;  // of the whole exchange
  SlotNumber slot = 0;
};

struct KeyFailure {
  KeyFailureKind kind;
  CoreError error;
};

// With one key, on a connection of its own. Books nothing in the key pool.
Task<std::expected<BufferTranscript, KeyFailure>> transcribe_buffer(const SpeechService& service,
                                                                    const SlotKey& key,
                                                                    const BufferJob& job);

// Tries one key after the other, leaving out `tried`, until one succeeds, and books each outcome.
// Fails as the last key did, or as the pool does when it has no key to offer.
Task<CoreResult<BufferTranscript>> transcribe_with_key_pool(const SpeechService& service,
                                                            const BufferJob& job,
                                                            TriedSlots tried = {});

}  // namespace mirel

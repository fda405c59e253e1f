#pragma once

#include <memory>

#include "core/live_client/key_rotation.h"
#include "core/live_client/live_connection.h"

namespace mirel {

// Opens the connections of one live session, each with a key that the session has not had yet.
class LiveConnector {
 public:
  // A request to stop ends an attempt with `Cancelled`, and every connection that was opened.
  // Each failure is also noted in `contact`.
  LiveConnector(const SpeechService& service, Sender<LiveEvent> events, std::stop_token stop,
                ServiceContact& contact)
      : service_(service), events_(std::move(events)), stop_(std::move(stop)), contact_(contact) {}

  // Tries key after key, booking each failure, until the setup has been sent with one. Its success
  // is for the caller to book, when the service has confirmed it.
  Task<CoreResult<std::unique_ptr<LiveConnection>>> connect_with_key_pool(
      const LiveSessionOptions& options, std::size_t first_byte, bool retry);

  KeyRotation& rotation() { return rotation_; }

 private:
  const SpeechService& service_;
  Sender<LiveEvent> events_;
  std::stop_token stop_;
  ServiceContact& contact_;
  KeyRotation rotation_{service_.keys};
  std::uint32_t attempt_count_ = 0;
};

}  // namespace mirel

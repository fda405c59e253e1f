#pragma once

#include "tests/support/speech/session_rig.h"

namespace mirel {

// What the stand-in has seen; service.mjs explains the members.
struct StandInRecord {
  struct Socket {
    std::string key;
    std::string server_name;
    std::vector<std::string> signals;
    std::uint64_t audio_bytes = 0;
    std::optional<AnyJson> setup;
    std::optional<std::uint32_t> close_code;
  };
  struct Request {
    std::string method;
    std::string key;
    std::optional<std::string> content_type;
    std::string body;
  };

  std::vector<Socket> sockets;
  std::vector<Request> requests;
};

// The speech client on the system's real network, talking to the stand-in service beside which
// run.mjs has started this program. The rig's clock never runs ahead of the real one, so a busy
// machine trips no deadline; a test that wants one to pass moves the clock itself.
class StandInRig : public SessionRig {
 public:
  // `plans` is the JSON of the stand-in's `script`.
  explicit StandInRig(std::string_view plans = "{}", SlotNumber key_count = 1);

  // Twins of the service, whose certificates must be refused.
  static std::string untrusted_host();
  static std::string misnamed_host();

  StandInRecord received();

  // These throw when it takes implausibly long.
  void wait_until(const std::function<bool()>& done);
  template <class T>
  T wait_for(Task<T> task) {
    const auto result = runtime.start(std::move(task));
    wait_until([&] { return result->has_value(); });
    return std::move(**result);
  }

 private:
  std::string control(std::string_view action, std::optional<std::string> json_body);
};

}  // namespace mirel

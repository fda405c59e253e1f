#include "tests/support/stand_in/stand_in_rig.h"

#include <cstdlib>

#include "core/base/records.h"
#include "core/net/http.h"

namespace mirel {

// These names must match the JSON that the service writes; renaming a C++ member leaves them as
// they are.
constexpr auto json_form(Of<StandInRecord::Socket>) {
  using T = StandInRecord::Socket;
  return record("Socket", member("key", &T::key), member("serverName", &T::server_name),
                member("signals", &T::signals), member("audioBytes", &T::audio_bytes),
                member("setup", &T::setup), member("closeCode", &T::close_code));
}

constexpr auto json_form(Of<StandInRecord::Request>) {
  using T = StandInRecord::Request;
  return record("Request", member("method", &T::method), member("key", &T::key),
                member("contentType", &T::content_type), member("body", &T::body));
}

constexpr auto json_form(Of<StandInRecord>) {
  using T = StandInRecord;
  return record("StandInRecord", member("sockets", &T::sockets), member("requests", &T::requests));
}

namespace {

constexpr auto kPatience = 60s;
constexpr auto kStep = 1ms;

std::string from_environment(const char* name) {
  const char* const value = std::getenv(name);
  if (!value) throw std::runtime_error("Run this program through tests/support/stand_in/run.mjs");
  return value;
}

}  // namespace

StandInRig::StandInRig(std::string_view plans, SlotNumber key_count)
    : SessionRig(key_count, make_system_network, from_environment("STAND_IN_HOST")) {
  // The base class is complete by now, so its runtime and transport can carry this request. The
  // plans are in place before a test can call `start`.
  control("script", std::string(plans));
}

std::string StandInRig::untrusted_host() { return from_environment("STAND_IN_UNTRUSTED_HOST"); }

std::string StandInRig::misnamed_host() { return from_environment("STAND_IN_MISNAMED_HOST"); }

StandInRecord StandInRig::received() {
  return from_json<StandInRecord>(control("received", std::nullopt)).value();
}

void StandInRig::wait_until(const std::function<bool()>& done) {
  // Patience is measured on the real clock, because a test may move the rig's clock by any amount.
  const auto give_up_at = std::chrono::steady_clock::now() + kPatience;
  // Settles before the first check, so a condition that needs no waiting ends the loop without a
  // sleep.
  for (runtime.settle(); !done(); runtime.advance(kStep)) {
    if (std::chrono::steady_clock::now() > give_up_at) throw std::runtime_error("waited in vain");
    // Sleeps at least as long as the step that follows, which keeps the rig's clock from
    // overtaking the real one.
    std::this_thread::sleep_for(kStep);
  }
}

std::string StandInRig::control(std::string_view action, std::optional<std::string> json_body) {
  const HttpRequest request{
      fmt::format("https://{}/control/{}", from_environment("STAND_IN_HOST"), action),
      std::move(json_body)};
  const auto response = wait_for(fetch(runtime, *transport, request, kPatience));
  if (!response) throw std::runtime_error("The stand-in cannot be reached: " + response.error());
  return response->body;
}

}  // namespace mirel

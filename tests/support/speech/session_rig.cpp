/*
 * Surrounds one live session with a runtime, keys, a vault and a network, and lets a test drive it
 * step by step. `start` must come before feeding or finishing, since both need the handle it
 * stores. The session reports through a mailbox; a task spawned by `listen` turns each event into
 * a line of text that tests can compare. The fake-network variant also moves the clock while it
 * speaks.
 */
#include "tests/support/speech/session_rig.h"

#include "core/live_client/client_messages.h"

namespace mirel {
namespace {

using namespace live_event;

std::string describe(const ConnectAttempt& event) {
  return fmt::format("{} {} with {}", event.retry ? "retry" : "attempt", event.attempt, event.slot);
}
std::string describe(const Connected& event) {
  return fmt::format("{} {}", event.recovered ? "recovered" : "connected", event.slot);
}
std::string describe(const Interim& event) { return "interim: " + event.text; }
std::string describe(const Final& event) { return "final: " + event.text; }
std::string describe(const KeySwitch& event) {
  return fmt::format("switch {} to {}: {}", event.from_slot, event.to_slot, event.message);
}
std::string describe(const Warning& event) { return "warning: " + event.message; }

// Holds a reference to the rig's list, so the task must be gone before the list is. The rig's
// destructor sees to that by shutting the runtime down before any member is destroyed.
Task<> collect(Mailbox<LiveEvent> mailbox, std::vector<std::string>& events) {
  while (const auto event = co_await mailbox.receive()) {
    events.push_back(std::visit([](const auto& which) { return describe(which); }, *event));
  }
  events.push_back("end");
}

ApiKeyPool pool_with(SlotNumber key_count) {
  ApiKeyPool pool;
  // Slots count from 1, so a `key_count` of 2 fills slots 1 and 2.
  for (SlotNumber slot = 1; slot <= key_count; ++slot) pool.find(slot)->key = test_key(slot);
  return pool;
}

}  // namespace

std::string test_key(SlotNumber slot) { return fmt::format("AIzaSy+secret/key{}", slot); }

// Members are built in the order of their declaration, not of this list: `folder` and `runtime`
// must stay declared before `keys`, and `keys` and `transport` before `service`.
SessionRig::SessionRig(SlotNumber key_count, const MakeNetwork& make_network, std::string host)
    : keys(runtime, pool_with(key_count), folder / "keys.json"),
      transport(make_network(runtime)),
      service{runtime, *transport, keys, std::move(host)} {}

void SessionRig::start() {
  handle = runtime.run(start_live_session(service, vault, options, listen())).value();
}

void SessionRig::feed(std::string_view pcm) {
  send_audio_chunk(handle.value(), pcm);
  runtime.settle();
}

std::shared_ptr<std::optional<CoreResult<LiveSessionResult>>> SessionRig::begin_finish(bool fast) {
  // Settling moves no clock forward by itself, so the optional may still be empty on return. The
  // caller then advances the runtime and looks again.
  auto result = runtime.start(finish_live_session(handle.value(), fast));
  runtime.settle();
  return result;
}

std::vector<std::string> SessionRig::connection_events() const {
  std::vector<std::string> events = events_;
  std::erase_if(events, [](const std::string& event) {
    return event.starts_with("interim") || event.starts_with("final");
  });
  return events;
}

Mailbox<LiveEvent> SessionRig::listen() {
  const Mailbox<LiveEvent> mailbox(runtime);
  runtime.spawn(collect(mailbox, events_));
  return mailbox;
}

std::vector<fs::path> SessionRig::recordings() const {
  // With an error code, a folder that does not exist gives an end iterator and so an empty list
  // instead of an exception.
  std::error_code no_folder;
  return {fs::directory_iterator(folder / "recordings", no_folder), fs::directory_iterator()};
}

// The factory must make a `FakeNetwork`, because the `network` member casts the transport to that
// type unchecked.
FakeServiceRig::FakeServiceRig(SlotNumber key_count)
    : SessionRig(
          key_count, [](Runtime&) { return std::make_unique<FakeNetwork>(); }, "speech.test") {}

void FakeServiceRig::speak(std::string_view words) {
  const std::string pcm = spoken_pcm(words);
  for (std::size_t offset = 0; offset < pcm.size(); offset += kChunkBytes) {
    // Time passes before the chunk is sent, as audio exists only once it has been spoken. The last
    // chunk may be shorter.
    runtime.advance(100ms);
    feed(pcm.substr(offset, kChunkBytes));
  }
}

LiveSessionResult FakeServiceRig::finish(bool fast) {
  return runtime.run(finish_live_session(handle.value(), fast)).value();
}

}  // namespace mirel

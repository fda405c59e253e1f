#pragma once

#include <functional>

#include "core/key_pool/key_store.h"
#include "core/live_client/live_session.h"
#include "tests/support/manual_runtime.h"
#include "tests/support/speech/fake_network.h"
#include "tests/support/temp_dir.h"

namespace mirel {

// The key that a rig puts into `slot`. It is long enough to be masked in part, and changes when it
// is percent-encoded.
std::string test_key(SlotNumber slot);

// All that the speech client needs around it, and one live session to drive.
class SessionRig {
 public:
  using MakeNetwork = std::function<std::unique_ptr<Network>(Runtime&)>;

  SessionRig(SlotNumber key_count, const MakeNetwork& make_network, std::string host);
  ~SessionRig() { runtime.shut_down(); }

  // Each lets the session do what it can without time passing.
  void start();
  void feed(std::string_view pcm);
  std::shared_ptr<std::optional<CoreResult<LiveSessionResult>>> begin_finish(bool fast = false);

  // The events so far, as "attempt 2 with 1", "retry 2 with 1", "connected 1", "recovered 1",
  // "interim: ...", "final: ...", "switch 1 to 2: ..." and "warning: ..."; then "end".
  const std::vector<std::string>& events() const { return events_; }
  // The same without interims and finals.
  std::vector<std::string> connection_events() const;
  // A mailbox that delivers to `events`.
  Mailbox<LiveEvent> listen();

  ApiKeySlot slot(SlotNumber number) const { return *keys.lock()->find(number); }
  std::vector<fs::path> recordings() const;

  TempDir folder;
  ManualRuntime runtime;
  KeyStore keys;
  AudioVault vault{folder.path()};
  const std::unique_ptr<Network> transport;
  SpeechService service;
  LiveSessionOptions options;
  std::optional<LiveSessionHandle> handle;

 private:
  std::vector<std::string> events_;
};

// On the fake network, where time is the test's to move.
class FakeServiceRig : public SessionRig {
 public:
  explicit FakeServiceRig(SlotNumber key_count = 1);

  // Feeds the words as fast as they would be spoken.
  void speak(std::string_view words);
  LiveSessionResult finish(bool fast = false);

  FakeNetwork& network = static_cast<FakeNetwork&>(*transport);
};

}  // namespace mirel

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/net/network.h"
#include "tests/support/speech/tones.h"

namespace mirel {

// What a connection does by itself. As it stands, it is a service that works and answers at once.
struct SocketScript {
  std::string refusal;       // unless empty, the handshake fails with this description
  bool opens = true;         // otherwise the handshake never ends
  bool takes_frames = true;  // otherwise a send never completes
  bool confirms = true;      // answers the setup
  bool hears = true;         // finds words in the audio, and sends an interim for each
  bool answers = true;       // sends a final and completes the turn at the end of input
};

// Confirms the setup and leaves all the rest to the test.
inline const SocketScript kScriptedByHand{.hears = false, .answers = false};

// The service's end of one connection. It outlives the client's end, so a test can look at it.
class FakeSocket : public std::enable_shared_from_this<FakeSocket> {
 public:
  FakeSocket(std::string url, SocketScript initial, std::function<void(SocketEvent)> on_event);

  SocketScript script;  // may be changed at any time

  const std::string& url() const { return url_; }
  // False once either side has ended it.
  bool is_open() const { return on_event_ != nullptr; }
  // The text of every frame that the client sent; the first is the setup.
  const std::vector<std::string>& frames() const { return frames_; }
  // For each frame "setup", "audio", "activityStart", "activityEnd" or "audioStreamEnd".
  const std::vector<std::string>& frame_kinds() const { return frame_kinds_; }
  const std::string& audio() const { return audio_; }

  // The service speaks. The client reacts once the runtime is given a turn.
  void say(std::string json) { emit({SocketEvent::Text, std::move(json)}); }
  void say_interim(std::string_view text);
  void say_final(std::string_view text, bool turn_complete = false);
  void say_error(std::string_view message);
  // Sends a final for the words heard so far.
  void commit(bool turn_complete = false);
  void close() { emit({SocketEvent::Closed}); }
  void fail(std::string description) { emit({SocketEvent::Failed, std::move(description)}); }
  void emit(SocketEvent event);

  // The client's end, which must be made once.
  std::unique_ptr<WebSocket> client_end();

 private:
  class ClientEnd;

  void receive(std::string frame);
  void listen(std::string_view pcm);

  std::string url_;
  std::function<void(SocketEvent)> on_event_;
  std::vector<std::string> frames_;
  std::vector<std::string> frame_kinds_;
  std::string audio_;
  Ear ear_;
  bool is_smart_ = true;
  std::string committed_;
  std::string pending_;
};

}  // namespace mirel

/*
 * Plays the speech service's side of a socket. Frames from the client arrive through its end in
 * `receive`, which records them and reacts as the script allows; audio goes on to the ear, and
 * each word heard grows the pending text. Everything sent back passes through `emit`, which needs
 * the client's handler. That handler doubles as the open flag: clearing it ends the connection for
 * both directions.
 */
#include "tests/support/speech/fake_socket.h"

#include <boost/beast/core/detail/base64.hpp>

#include "core/base/records.h"
#include "core/live_client/transcript.h"

namespace mirel {
namespace {

std::string decode_base64(std::string_view text) {
  namespace base64 = boost::beast::detail::base64;
  // The size computed beforehand counts padding as data, so the string is cut to what was really
  // written: "QQ==" reserves 3 bytes and keeps 1.
  std::string bytes(base64::decoded_size(text.size()), '\0');
  bytes.resize(base64::decode(bytes.data(), text.data(), text.size()).first);
  return bytes;
}

std::string segment(std::string_view text) {
  return fmt::format(R"({{"text":{},"languageCode":"en-US"}})", to_json(text));
}

}  // namespace

class FakeSocket::ClientEnd final : public WebSocket {
 public:
  explicit ClientEnd(std::shared_ptr<FakeSocket> socket) : socket_(std::move(socket)) {}
  // The client hanging up closes the socket: later emits are dropped, while the recorded frames
  // stay readable for whoever else shares the socket.
  ~ClientEnd() override { socket_->on_event_ = nullptr; }

  void send(std::string text) override { socket_->receive(std::move(text)); }

 private:
  std::shared_ptr<FakeSocket> socket_;
};

FakeSocket::FakeSocket(std::string url, SocketScript initial,
                       std::function<void(SocketEvent)> on_event)
    : script(std::move(initial)), url_(std::move(url)), on_event_(std::move(on_event)) {
  // A refusal clears the handler, so the next line sends no Opened even though `opens` is true by
  // default.
  if (!script.refusal.empty()) fail(script.refusal);
  if (script.opens) emit({SocketEvent::Opened});
}

void FakeSocket::say_interim(std::string_view text) {
  say(fmt::format(R"({{"serverContent":{{"interimInputTranscription":{}}}}})", segment(text)));
}

void FakeSocket::say_final(std::string_view text, bool turn_complete) {
  say(fmt::format(R"({{"serverContent":{{"inputTranscription":{},"turnComplete":{}}}}})",
                  segment(text), turn_complete));
}

void FakeSocket::say_error(std::string_view message) {
  say(fmt::format(R"({{"error":{{"message":{}}}}})", to_json(message)));
}

// In smart mode a final repeats the whole transcript, otherwise it holds just the new words. With
// "hello" committed and "world" pending, the first sends both joined and the second "world".
void FakeSocket::commit(bool turn_complete) {
  committed_ = join_transcript(committed_, pending_);
  say_final(is_smart_ ? committed_ : pending_, turn_complete);
  pending_.clear();
}

void FakeSocket::emit(SocketEvent event) {
  if (!is_open()) return;
  const bool is_last = event.kind == SocketEvent::Closed || event.kind == SocketEvent::Failed;
  on_event_(std::move(event));
  // Cleared after delivery, so the client still gets the last event but nothing after it.
  if (is_last) on_event_ = nullptr;
}

std::unique_ptr<WebSocket> FakeSocket::client_end() {
  return std::make_unique<ClientEnd>(shared_from_this());
}

void FakeSocket::receive(std::string frame) {
  if (!is_open() || !script.takes_frames) return;
  emit({SocketEvent::Sent});
  const JsonDocument document = JsonDocument::parse(frame).value();
  frames_.push_back(std::move(frame));
  const auto input = document.root().find("realtimeInput");
  // A frame without `realtimeInput` counts as the setup.
  const std::string kind(input ? input->children().at(0).string().value() : "setup");
  frame_kinds_.push_back(kind);

  if (kind == "setup") {
    const auto mode = document.root().find_path({"setup", "inputAudioTranscription", "mode"});
    is_smart_ = mode.value().string() == "SMART";
    if (script.confirms) say(R"({"setupComplete":{}})");
  } else if (kind == "audio") {
    listen(decode_base64(input->find_path({"audio", "data"}).value().string().value()));
  } else if (kind != "activityStart" && script.answers) {
    commit(/*turn_complete=*/true);
  }
}

void FakeSocket::listen(std::string_view pcm) {
  audio_ += pcm;
  if (!script.hears) return;
  // Each interim repeats all pending words: "one", then "one two".
  for (const std::string& word : ear_.hear(pcm)) {
    pending_ = join_transcript(pending_, word);
    say_interim(pending_);
  }
}

}  // namespace mirel

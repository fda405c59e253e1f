// A network with the speech service inside it, for tests on a `ManualRuntime`. Left alone it
// accepts any key, transcribes the audio of tones.h, and answers every request with 200.
//
//   network.scripts = {{.refusal = "HTTP 403"}, kScriptedByHand};
//   ...
//   network.socket(1).say_interim("hello");
//   runtime.settle();
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "tests/support/speech/fake_socket.h"

namespace mirel {

class FakeNetwork final : public Network {
 public:
  // The next connections take one script each, and those after them `usual_script`.
  std::deque<SocketScript> scripts;
  SocketScript usual_script;

  // The same for requests. One whose answer is `std::nullopt` waits for `answer_waiting_request`.
  using Answer = std::optional<Result<HttpResponse>>;
  std::deque<Answer> answers;
  Answer usual_answer = HttpResponse{.status = 200, .body = "{}"};
  // Unless 0, a request that waits has got this status and lacks only its body.
  unsigned status_while_waiting = 0;

  std::size_t socket_count() const { return sockets_.size(); }
  // In the order of opening, from 0. Both throw when there is no such socket.
  FakeSocket& socket(std::size_t index) { return *sockets_.at(index); }
  FakeSocket& last_socket() { return socket(socket_count() - 1); }

  const std::vector<HttpRequest>& requests() const { return requests_; }
  // Answers the oldest; false when the client has given up on all of them.
  bool answer_waiting_request(Result<HttpResponse> response);

  std::unique_ptr<WebSocket> open_socket(const std::string& url,
                                         std::function<void(SocketEvent)> on_event) override;
  std::unique_ptr<HttpExchange> request(HttpRequest request,
                                        std::function<void(Result<HttpResponse>)> on_done) override;

 private:
  using OnDone = std::function<void(Result<HttpResponse>)>;

  std::vector<std::shared_ptr<FakeSocket>> sockets_;
  std::vector<HttpRequest> requests_;
  std::deque<std::weak_ptr<OnDone>> waiting_requests_;
};

}  // namespace mirel

/*
 * Plays the network for the client under test, with no real connection behind it. Each new socket
 * or request takes the next script or answer from its queue, or the usual one once the queue is
 * empty. A request that has an answer calls back before `request` returns. One without is parked
 * as a weak pointer whose owner is the returned exchange, so dropping the exchange withdraws the
 * request.
 */
#include "tests/support/speech/fake_network.h"

namespace mirel {
namespace {

struct FakeExchange final : HttpExchange {
  unsigned status() const override { return early_status; }

  unsigned early_status = 0;
  std::shared_ptr<void> on_done;
};

template <class T>
T take_next(std::deque<T>& queue, T otherwise = {}) {
  if (queue.empty()) return otherwise;
  T next = std::move(queue.front());
  queue.pop_front();
  return next;
}

}  // namespace

bool FakeNetwork::answer_waiting_request(Result<HttpResponse> response) {
  // Requests whose exchange is gone no longer lock and are skipped: with A dropped and B waiting,
  // one call discards A and answers B.
  std::shared_ptr<OnDone> on_done;
  while (!on_done && !waiting_requests_.empty()) on_done = take_next(waiting_requests_).lock();
  if (on_done) (*on_done)(std::move(response));
  return on_done != nullptr;
}

std::unique_ptr<WebSocket> FakeNetwork::open_socket(const std::string& url,
                                                    std::function<void(SocketEvent)> on_event) {
  // The socket's constructor may already emit Opened or Failed, so `on_event` can run before the
  // caller holds its end.
  sockets_.push_back(
      std::make_shared<FakeSocket>(url, take_next(scripts, usual_script), std::move(on_event)));
  return last_socket().client_end();
}

std::unique_ptr<HttpExchange> FakeNetwork::request(HttpRequest request, OnDone on_done) {
  requests_.push_back(std::move(request));
  auto exchange = std::make_unique<FakeExchange>();
  if (Answer answer = take_next(answers, usual_answer)) {
    on_done(std::move(*answer));
  } else {
    const auto waiting = std::make_shared<OnDone>(std::move(on_done));
    waiting_requests_.push_back(waiting);
    exchange->on_done = waiting;
    exchange->early_status = status_while_waiting;
  }
  return exchange;
}

}  // namespace mirel

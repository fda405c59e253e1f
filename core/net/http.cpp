/*
 * Makes a callback request awaitable, with a mailbox between the callback and the waiting task.
 * Returning drops the exchange, which abandons a request still running.
 */
#include "core/net/http.h"

#include "core/base/async.h"
#include "core/base/text.h"

namespace mirel {

Task<Result<HttpResponse>> fetch(Runtime& runtime, Network& network, const HttpRequest& request,
                                 Duration timeout) {
  const Mailbox<Result<HttpResponse>> outcome(runtime);
  const auto exchange = network.request(
      request, [outcome](Result<HttpResponse> response) { outcome.send(std::move(response)); });
  auto response = co_await outcome.receive(runtime.now() + timeout);
  if (!response) {
    // With status 0 no header came in time; a 404 whose body is late is returned as 404.
    if (exchange->status() == 0) co_return failure("The request timed out");
    co_return HttpResponse{.status = exchange->status()};
  }
  if (*response) (*response)->body = to_valid_utf8((*response)->body);
  co_return std::move(*response);
}

}  // namespace mirel

/*
 * Runs one plain HTTP exchange over WinHTTP and reports it as a single Result. The OpeningRequest
 * carries it as far as the response headers; from then on each finished read starts the next one
 * until the body ends. Success, failure and an oversized body all leave through finish(), which
 * drops the request before it calls on_done_.
 */
#include "core/net/winhttp/clients.h"
#include "core/net/winhttp/request.h"

namespace mirel {
namespace {

class WinHttpExchange final : public HttpExchange {
 public:
  WinHttpExchange(Runtime& runtime, const ParentHandle& session, HttpRequest request,
                  std::function<void(Result<HttpResponse>)> on_done)
      : on_done_(std::move(on_done)) {
    request_.emplace(runtime, session, std::move(request), OpeningRequest::Exchange,
                     std::bind_front(&WinHttpExchange::on_completion, this));
  }

  unsigned status() const override { return response_.status; }

 private:
  void on_completion(const Completion& completion) {
    switch (completion.status) {
      case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
        response_.status = request_->status_code();
        return read();
      case WINHTTP_CALLBACK_STATUS_READ_COMPLETE: return take(completion.bytes);
      case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
        // A status of 0 means that no headers have come yet. Once they have, a broken read still
        // reports the status, with an empty body: a 401 whose body breaks off stays a 401.
        if (response_.status != 0) return finish(HttpResponse{response_.status});
        return finish(std::unexpected(describe_winhttp_error(completion.error)));
    }
  }

  void read() {
    AsyncHandle& handle = request_->handle();
    const auto buffer = handle.read_buffer();
    handle.started(error_of(WinHttpReadData(handle.get(), buffer.data(), buffer.size(), nullptr)));
  }

  void take(std::size_t bytes) {
    // WinHTTP marks the end of the body by completing a read with zero bytes.
    if (bytes == 0) return finish(std::move(response_));
    if (response_.body.size() + bytes > kLargestMessageBytes) {
      return finish(failure("The response is too large"));
    }
    response_.body.append(request_->handle().read_buffer().data(), bytes);
    read();
  }

  void finish(Result<HttpResponse> outcome) {
    request_.reset();
    on_done_(std::move(outcome));
  }

  std::function<void(Result<HttpResponse>)> on_done_;
  HttpResponse response_;
  // Declared last, so it is destroyed first, while the members that on_completion() uses still
  // exist.
  std::optional<OpeningRequest> request_;
};

}  // namespace

std::unique_ptr<HttpExchange> start_winhttp_request(
    Runtime& runtime, const ParentHandle& session, HttpRequest request,
    std::function<void(Result<HttpResponse>)> on_done) {
  return std::make_unique<WinHttpExchange>(runtime, session, std::move(request),
                                           std::move(on_done));
}

}  // namespace mirel

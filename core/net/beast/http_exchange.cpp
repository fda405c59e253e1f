/*
 * Carries out one HTTP request over a TLS connection of its own and hands the outcome to a
 * callback. A coroutine connects, writes the message and reads the answer, while the caller holds
 * an exchange object; the two share one `Transfer`, so neither can outlive what it uses. Dropping
 * the exchange silences the callback and aborts the connection, after which the coroutine unwinds
 * by itself.
 */
#include "core/net/beast/clients.h"
#include "core/net/beast/tls.h"

#include <boost/asio/redirect_error.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

namespace mirel {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;

constexpr unsigned kHttp11 = 11;

struct Transfer {
  TlsConnection tls;
  std::function<void(Result<HttpResponse>)> on_done;
  // Stays 0 until the header has been parsed, and is set before the body is read.
  unsigned status = 0;
};

http::request<http::string_body> build_message(const UrlParts& url,
                                               std::optional<std::string> json_body) {
  http::request<http::string_body> message(json_body ? http::verb::post : http::verb::get,
                                           url.target, kHttp11);
  message.set(http::field::host, url.authority);
  message.keep_alive(false);
  if (json_body) {
    message.set(http::field::content_type, "application/json");
    message.body() = std::move(*json_body);
    // Derives Content-Length from the body, so the body must already be in place.
    message.prepare_payload();
  }
  return message;
}

Task<HttpResponse> read_response(Transfer& transfer) {
  TlsConnection::Stream& stream = transfer.tls.stream();
  boost::beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  parser.body_limit(kLargestMessageBytes);
  co_await http::async_read_header(stream, buffer, parser, asio::use_awaitable);
  transfer.status = parser.get().result_int();

  // From here on a failure is caught in `error` instead of thrown. A connection cut after a 200
  // header thus still yields status 200 with an empty body; only an oversized body is rethrown.
  boost::system::error_code error;
  co_await http::async_read(stream, buffer, parser,
                            asio::redirect_error(asio::use_awaitable, error));
  if (error == http::error::body_limit) throw boost::system::system_error(error);
  HttpResponse response{.status = transfer.status};
  if (!error) response.body = std::move(parser.get().body());
  co_return response;
}

Task<> run(std::shared_ptr<Transfer> transfer, HttpRequest request) {
  TlsConnection& tls = transfer->tls;
  const UrlParts url = split_url(request.url);
  // Kept in the coroutine frame because the write refers to it until it completes.
  const auto message = build_message(url, std::move(request.json_body));
  Result<HttpResponse> outcome;
  try {
    co_await tls.connect(url);
    co_await http::async_write(tls.stream(), message, asio::use_awaitable);
    outcome = co_await read_response(*transfer);
  } catch (const boost::system::system_error& error) {
    outcome = std::unexpected(tls.describe(error.code()));
  }
  if (transfer->on_done) transfer->on_done(std::move(outcome));
}

class BeastExchange final : public HttpExchange {
 public:
  BeastExchange(Runtime& runtime, std::shared_ptr<Transfer> transfer)
      : runtime_(runtime), transfer_(std::move(transfer)) {}

  ~BeastExchange() override {
    // Cleared before the abort, so that the failure which the abort causes is reported to nobody.
    // The posted lambda holds its own share of the transfer.
    transfer_->on_done = nullptr;
    runtime_.post([transfer = transfer_] { transfer->tls.abort(); });
  }

  unsigned status() const override { return transfer_->status; }

 private:
  Runtime& runtime_;
  std::shared_ptr<Transfer> transfer_;
};

}  // namespace

std::unique_ptr<HttpExchange> start_beast_request(
    std::shared_ptr<TlsContext> context, HttpRequest request,
    std::function<void(Result<HttpResponse>)> on_done) {
  // Fetched first, since `context` is moved from below.
  Runtime& runtime = context->runtime();
  std::shared_ptr<Transfer> transfer(
      new Transfer{TlsConnection(std::move(context)), std::move(on_done)});
  runtime.spawn(run(transfer, std::move(request)));
  return std::make_unique<BeastExchange>(runtime, std::move(transfer));
}

}  // namespace mirel

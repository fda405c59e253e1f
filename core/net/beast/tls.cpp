/*
 * Prepares TLS settings that demand a verified peer, and opens connections with them. The
 * certificate store is filled by a background task, and `connect` waits for it after resolving the
 * name but before opening TCP and shaking hands.
 */
#include "core/net/beast/tls.h"

#include <openssl/x509v3.h>
#include <boost/asio/connect.hpp>
#include <boost/asio/ssl/impl/src.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace mirel {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;
using boost::system::system_error;

std::shared_ptr<TlsContext> TlsContext::start_loading(Runtime& runtime) {
  auto context = std::make_shared<TlsContext>(runtime);
  runtime.spawn(load(context));
  return context;
}

TlsContext::TlsContext(Runtime& runtime)
    : runtime_(runtime), settings_(asio::ssl::context::tls_client), load_ended_(runtime) {
  settings_.set_verify_mode(asio::ssl::verify_peer);
  SSL_CTX_set_min_proto_version(settings_.native_handle(), TLS1_2_VERSION);
}

// The flag decides, not the wakeup: a caller that comes after loading returns without waiting.
Task<> TlsContext::loaded() {
  while (!is_loaded_) co_await load_ended_.wait();
}

Task<> TlsContext::load(std::shared_ptr<TlsContext> self) {
  // Should this fail, nothing is trusted, and every connection says so.
  X509_STORE* const trusted = SSL_CTX_get_cert_store(self->settings_.native_handle());
  // `self` is held by value, which keeps the store behind the raw pointer alive during this wait.
  co_await run_blocking(self->runtime_, [trusted] { X509_STORE_set_default_paths(trusted); });
  self->is_loaded_ = true;
  self->load_ended_.notify();
}

TlsConnection::TlsConnection(std::shared_ptr<TlsContext> context)
    : context_(std::move(context)), stream_(context_->runtime().io(), context_->settings()) {}

Task<> TlsConnection::connect(const UrlParts& url) {
  // The name must be set before the handshake, which sends it to the server and checks the
  // certificate against it.
  expect_host(url.host);
  tcp::resolver resolver(stream_.get_executor());
  const auto addresses = co_await resolver.async_resolve(url.host, url.port, asio::use_awaitable);
  co_await context_->loaded();
  // During the lookup and the wait above there is no open socket whose closing could stop
  // `connect`, so an abort is noticed here through the flag.
  if (aborted_) throw system_error(asio::error::operation_aborted);

  co_await asio::async_connect(stream_.next_layer(), addresses, asio::use_awaitable);
  // Otherwise the end of a dictation would wait for the acknowledgement of its last audio.
  stream_.next_layer().set_option(tcp::no_delay(true));
  co_await stream_.async_handshake(Stream::client, asio::use_awaitable);
}

void TlsConnection::abort() {
  aborted_ = true;
  error_code ignored;
  stream_.next_layer().close(ignored);
}

std::string TlsConnection::describe(error_code error) {
  // The verdict comes first because the handshake's own error is less specific. It is also
  // X509_V_OK before any certificate was checked, so earlier failures fall through.
  if (const long verdict = SSL_get_verify_result(stream_.native_handle()); verdict != X509_V_OK) {
    return fmt::format("The server's certificate was refused: {}",
                       X509_verify_cert_error_string(verdict));
  }
  if (error == asio::ssl::error::stream_truncated || error == asio::error::eof) {
    return "The connection was cut off";
  }
  return error.message();
}

void TlsConnection::expect_host(const std::string& host) {
  SSL* const ssl = stream_.native_handle();
  // A certificate for "a*.example.com" then does not match "ab.example.com", while "*.example.com"
  // does.
  SSL_set_hostflags(ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
  // An empty name would switch the check off.
  if (host.empty() || !SSL_set1_host(ssl, host.c_str()) ||
      !SSL_set_tlsext_host_name(ssl, host.c_str())) {
    throw system_error(asio::error::host_not_found);
  }
}

}  // namespace mirel

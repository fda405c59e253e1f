// TLS connections whose peer is verified against OpenSSL's default trust paths.
#pragma once

#include <memory>
#include <utility>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

#include "core/base/async.h"
#include "core/base/result.h"
#include "core/net/url.h"

namespace mirel {

// What all connections share. Reading the trusted certificates takes as long as a whole
// connection, so it is done once, in the background, as soon as this is made.
class TlsContext {
 public:
  static std::shared_ptr<TlsContext> start_loading(Runtime& runtime);
  explicit TlsContext(Runtime& runtime);

  Runtime& runtime() { return runtime_; }
  boost::asio::ssl::context& settings() { return settings_; }
  Task<> loaded();

 private:
  static Task<> load(std::shared_ptr<TlsContext> self);

  Runtime& runtime_;
  boost::asio::ssl::context settings_;
  bool is_loaded_ = false;
  Wakeup load_ended_;
};

class TlsConnection {
 public:
  using Stream = boost::beast::ssl_stream<boost::asio::ip::tcp::socket>;

  explicit TlsConnection(std::shared_ptr<TlsContext> context);

  // Throws `boost::system::system_error`, as the stream's own operations do.
  Task<> connect(const UrlParts& url);
  Stream& stream() { return stream_; }

  // Fails whatever is under way, `connect` included.
  void abort();

  // `error` in words, with the reason when it was the certificate that was refused.
  std::string describe(boost::system::error_code error);

 private:
  void expect_host(const std::string& host);

  std::shared_ptr<TlsContext> context_;
  Stream stream_;
  bool aborted_ = false;
};

}  // namespace mirel

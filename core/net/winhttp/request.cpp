/*
 * Carries a request from its URL to the arrival of the response headers. The constructor opens a
 * connection and a request handle and sends; when the send completes, the wrapped listener asks
 * for the response. Other completions go straight to the caller's listener, including those of
 * reads that the caller starts on handle().
 */
#include "core/net/winhttp/request.h"

#include <cstdlib>

#include "core/net/url.h"

namespace mirel {
namespace {

// The address arrives percent-encoded, and must not be encoded twice.
constexpr DWORD kRequestFlags =
    WINHTTP_FLAG_SECURE | WINHTTP_FLAG_ESCAPE_DISABLE | WINHTTP_FLAG_ESCAPE_DISABLE_QUERY;

// Turns each byte into one wide character, which keeps the text intact only while it is ASCII.
std::wstring widen_ascii(const std::string& text) { return {text.begin(), text.end()}; }

// Touches no network yet. Null on failure.
ParentHandle connect(const ParentHandle& session, const UrlParts& url) {
  // Text without digits gives 0, which is INTERNET_DEFAULT_PORT and stands for 443 on a secure
  // request.
  const auto port = static_cast<INTERNET_PORT>(std::atoi(url.port.c_str()));
  const HINTERNET connection =
      WinHttpConnect(session.get(), widen_ascii(url.host).c_str(), port, 0);
  if (!connection) return nullptr;
  // The deleter holds its own copy of the session pointer, so the session stays open at least as
  // long as this connection.
  return {connection, [session](HINTERNET handle) { WinHttpCloseHandle(handle); }};
}

}  // namespace

OpeningRequest::OpeningRequest(Runtime& runtime, const ParentHandle& session, HttpRequest request,
                               Purpose purpose, AsyncHandle::Listener listener) {
  // The wrapper captures this, so the object must stay where it was built while its handle lives.
  // Its owners construct it in place with emplace().
  AsyncHandle::Listener on_completion =
      [this, listener = std::move(listener)](const Completion& completion) {
        if (completion.status != WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE) {
          return listener(completion);
        }
        // WinHTTP accepts this call only after the send has completed. It finishes in turn with
        // HEADERS_AVAILABLE, which goes to the listener.
        handle_->started(error_of(WinHttpReceiveResponse(handle_->get(), nullptr)));
      };

  const UrlParts url = split_url(request.url);
  const std::wstring target = widen_ascii(url.target);
  const ParentHandle connection = connect(session, url);
  const HINTERNET opened =
      connection ? WinHttpOpenRequest(connection.get(), request.json_body ? L"POST" : L"GET",
                                      target.c_str(), nullptr, WINHTTP_NO_REFERER,
                                      WINHTTP_DEFAULT_ACCEPT_TYPES, kRequestFlags)
                 : nullptr;
  // Comes before send(), which takes the request, the kept body and the context from handle_. It
  // is filled even when opening failed, but then nothing is sent.
  handle_.emplace(runtime, AsyncHandle::Request, opened, connection, std::move(on_completion));
  if (opened) handle_->started(send(std::move(request.json_body), purpose));
}

DWORD OpeningRequest::send(std::optional<std::string> json_body, Purpose purpose) {
  const HINTERNET request = handle_->get();
  // A redirect would carry the request to a server that nobody asked for.
  DWORD unwanted = WINHTTP_DISABLE_REDIRECTS | WINHTTP_DISABLE_COOKIES;
  WinHttpSetOption(request, WINHTTP_OPTION_DISABLE_FEATURE, &unwanted, sizeof unwanted);
  // The option makes the request a WebSocket handshake, so it has to be set before sending.
  if (purpose == Upgrade &&
      !WinHttpSetOption(request, WINHTTP_OPTION_UPGRADE_TO_WEB_SOCKET, nullptr, 0)) {
    return GetLastError();
  }

  const std::wstring_view headers = json_body ? L"Content-Type: application/json" : L"";
  // WinHTTP may read the body after this call has returned, so the text cannot stay in a local
  // string.
  const auto body = handle_->keep_for_writing(std::move(json_body).value_or(""));
  return error_of(WinHttpSendRequest(request, headers.empty() ? nullptr : headers.data(),
                                     headers.size(), body.empty() ? nullptr : body.data(),
                                     body.size(), body.size(), handle_->context()));
}

unsigned OpeningRequest::status_code() const {
  // Stays 0 if the query writes nothing.
  DWORD status = 0;
  DWORD size = sizeof status;
  WinHttpQueryHeaders(handle_->get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                      WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
  return status;
}

}  // namespace mirel

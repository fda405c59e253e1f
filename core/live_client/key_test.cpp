/*
 * Tests one API key in two steps, first an HTTP lookup, then a streaming connection that the
 * service must confirm. The first step that fails ends the test, with its cause sorted into a
 * failure kind and put into words for the user. One result object is filled along the way, so a
 * key that passes the lookup but fails the connection is reported with `http_ok` true and `ok`
 * false.
 */
#include "core/live_client/key_test.h"

#include "core/base/text.h"
#include "core/key_pool/api_key.h"
#include "core/live_client/service_connection.h"
#include "core/net/http.h"

namespace mirel {
namespace {

// Limits the HTTP lookup only; the streaming step is not given this value.
constexpr auto kProbeTimeout = 10s;

// Works on a copy of `result`, so whatever earlier steps recorded, such as `http_ok`, stays in the
// failed result.
KeyTestResult failed(KeyTestResult result, KeyFailureKind kind, std::string message) {
  result.failure_kind = kind;
  result.message = std::move(message);
  return result;
}

std::string describe_refusal(const HttpResponse& response, std::string_view key) {
  // Masked before an excerpt can cut the key in two, and again once JSON's escapes are undone.
  const std::string message = extract_api_error_message(mask_key_in(response.body, key));
  return fmt::format("HTTP {}: {}", response.status, mask_key_in(message, key));
}

std::string describe(const ServiceFault& fault) {
  switch (fault.kind) {
    case ServiceFault::ConnectTimedOut: return "WebSocket connect timed out";
    case ServiceFault::ConnectFailed: return "WebSocket connect failed: " + fault.text;
    case ServiceFault::SendFailed: return "Failed to send setup message: " + fault.text;
    case ServiceFault::Closed: return "WebSocket closed before setupComplete";
    case ServiceFault::SocketFailed: return "WebSocket error during setup: " + fault.text;
    default: return fault.text;
  }
}

}  // namespace

Task<KeyTestResult> test_api_key(const SpeechService& service, SlotNumber slot, std::string key) {
  KeyTestResult result{.slot = slot};
  if (is_blank(key)) co_return failed(result, KeyFailureKind::InvalidAuth, "API key is empty.");
  const Instant started_at = service.runtime.now();

  const HttpRequest probe{.url = key_probe_url(service.host, key)};
  const auto response = co_await fetch(service.runtime, service.network, probe, kProbeTimeout);
  if (!response) {
    // No answer came at all, which is no evidence against the key, hence `Transient`.
    co_return failed(result, KeyFailureKind::Transient,
                     "Network error reaching Gemini API: " + response.error());
  }
  if (!is_success(*response)) {
    co_return failed(result, classify_http_status(response->status, response->body),
                     describe_refusal(*response, key));
  }
  result.http_ok = true;

  const LiveSessionOptions options{.mode = TranscriptionMode::Smart, .vad_mode = VadMode::Manual};
  ServiceConnection connection(service, key);
  if (const auto confirmed = co_await connection.open_confirmed(options); !confirmed) {
    co_return failed(result, failure_kind(confirmed.error()), describe(confirmed.error()));
  }
  result.ok = true;
  // The clock started before the HTTP lookup, so this covers both steps: 300 ms for the lookup and
  // 500 ms for the connection give 800.
  result.latency_ms = whole_milliseconds(service.runtime.now() - started_at);
  result.message = fmt::format("Verified ({} ms RTT)", *result.latency_ms);
  co_return result;
}

}  // namespace mirel

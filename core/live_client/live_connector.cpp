/*
 * Works through the session's keys until a connection opens, the rotation has no key left, or a
 * stop is requested. Each round announces its attempt, then opens a connection; a failure is
 * booked and carried into the next round.
 */
#include "core/live_client/live_connector.h"

namespace mirel {
namespace {

constexpr auto kConnectTimeout = 8s;

}  // namespace

Task<CoreResult<std::unique_ptr<LiveConnection>>> LiveConnector::connect_with_key_pool(
    const LiveSessionOptions& options, std::size_t first_byte, bool retry) {
  std::optional<CoreError> last_error;
  while (!stop_.stop_requested()) {
    const auto key = rotation_.next_key(last_error);
    if (!key) co_return std::unexpected(key.error());
    events_.send(
        live_event::ConnectAttempt{.retry = retry, .attempt = ++attempt_count_, .slot = key->slot});

    auto connection =
        std::make_unique<LiveConnection>(service_, *key, options.vad_mode, first_byte, stop_);
    const auto opened = co_await connection->open(options, kConnectTimeout);
    if (opened) co_return std::move(connection);
    const ServiceFault& fault = opened.error();
    // A stop is not the key's doing, so it leaves before anything is booked.
    if (fault.kind == ServiceFault::Stopped) break;
    const KeyFailureKind kind = classify_error_text(fault.text);
    service_.keys.record_failure(key->slot, kind, fault.text);
    // Handed to `next_key`, which returns it as the final error once no key is left.
    last_error = to_core_error(fault);
    contact_.failed(describe_failure(kind, *last_error));
  }
  co_return core_failure(CoreError::Cancelled);
}

}  // namespace mirel

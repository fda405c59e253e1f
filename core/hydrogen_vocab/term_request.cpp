/*
 * Sends one prompt to the model, trying key after key until a response succeeds or no key is left.
 * The slot picker proposes a key from the quotas in the state, and the outcome is written back
 * there, which influences the next pick. Text from the network or the service is masked before it
 * goes into an error message or the result.
 */
#include "core/hydrogen_vocab/term_request.h"

#include "core/hydrogen_vocab/hydrogen_messages.h"
#include "core/key_pool/api_key.h"
#include "core/net/http.h"
#include "core/net/http_status.h"

namespace mirel {
namespace {

constexpr auto kRequestTimeout = 45s;

bool is_unauthorized(const HttpResponse& response) {
  return response.status == 401 || response.status == 403;
}

bool is_over_quota(const HttpResponse& response) { return response.status == 429; }

std::string describe_failure(const Result<HttpResponse>& response, const SlotKey& key) {
  if (!response) {
    // The request URL is built with the key, so a network error that quotes the URL would reveal
    // it.
    return fmt::format("Hydrogen network error on K{}: {}", key.slot,
                       mask_key_in(response.error(), key.key));
  }
  const std::string status = http_status_text(response->status);
  if (is_unauthorized(*response)) {
    return fmt::format("K{} unauthorized for Hydrogen ({})", key.slot, status);
  }
  if (is_over_quota(*response)) {
    return fmt::format("K{} reached daily Hydrogen limit (429); rotating", key.slot);
  }
  const std::string body = mask_key_in(response->body, key.key);
  return fmt::format("Hydrogen HTTP {} on K{}: {}", status, key.slot, body_excerpt(body));
}

CoreResult<SuggestedTerms> read_answer(const HttpResponse& response, const SlotKey& key) {
  auto candidates = parse_hydrogen_terms(response.body);
  if (!candidates) return std::unexpected(candidates.error());
  // A key looks just like a term, and would otherwise end up in the settings.
  for (std::string& candidate : *candidates) candidate = mask_key_in(candidate, key.key);
  return SuggestedTerms{std::move(*candidates), key.slot};
}

// The count rises before the comparison: with a quota of 3, the third success makes it 3 and marks
// the key as exhausted.
void book_success(HydrogenState& state, SlotNumber slot, std::uint32_t max_requests_per_day) {
  DailySlotUsage& usage = state.daily_usage[slot];
  usage.exhausted = ++usage.requests >= max_requests_per_day;
  state.last_key_slot = slot;
  state.last_error.reset();
}

}  // namespace

// The parameters are references held across a suspension, so the service, the request and the
// state must outlive the task.
Task<CoreResult<SuggestedTerms>> request_terms(const SpeechService& service,
                                               const TermRequest& request, HydrogenState& state) {
  const std::uint32_t quota = request.max_requests_per_key_per_day;
  HttpRequest post{.json_body = build_hydrogen_request(request.prompt)};
  // This text survives only if the loop finds no key at all to try; each failed attempt replaces
  // it.
  std::string last_failure = "All API keys exhausted today's Hydrogen quota";
  TriedSlots tried;

  while (const auto key = pick_hydrogen_slot(state, request.slots, quota, request.today, tried)) {
    // A network or server error leaves the key's quota as it was, so without this record the
    // picker would return the same key again and again.
    tried.insert(key->slot);
    post.url = hydrogen_generate_url(service.host, key->key);
    const auto response = co_await fetch(service.runtime, service.network, post, kRequestTimeout);
    if (response && is_success(*response)) {
      // A successful response ends the search even when its body cannot be read: the parse error
      // is returned, no other key is tried, and nothing is booked.
      auto terms = read_answer(*response, *key);
      if (terms) book_success(state, key->slot, quota);
      co_return terms;
    }
    // A refused key is set aside for the day. After other failures it is passed over only within
    // this call.
    if (response && (is_unauthorized(*response) || is_over_quota(*response))) {
      state.daily_usage[key->slot].exhausted = true;
    }
    last_failure = describe_failure(response, *key);
  }
  state.last_error = last_failure;
  co_return core_failure(CoreError::RateLimited, last_failure);
}

}  // namespace mirel

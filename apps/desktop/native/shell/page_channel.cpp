/*
 * Carries answers and events to the page of one window, and makes sure that they do not reach a
 * later document. Each message is addressed to a DocumentId, and post_locked compares its
 * generation with the current one just before sending. emit first picks the listeners under the
 * lock, then composes the message without it and locks again to post. Payloads for listeners held
 * while the page is hidden wait in held_ until set_hidden reports it shown.
 */
#include "shell/page_channel.h"

#include <utility>

#include <fmt/format.h>

#include "core/base/records.h"

namespace mirel {
namespace {

// The last member can be megabytes long, so it is copied exactly once.
std::string compose(const DocumentId& document, std::string_view members, std::string_view last) {
  // Leaves the object open after `members`, which ends in a key and a colon. With token "t",
  // members `"id":7,"value":` and last `true` the result is {"document":"t","id":7,"value":true}.
  std::string message = fmt::format(R"({{"document":{},{})", to_json(document.token), members);
  message.reserve(message.size() + last.size() + 1);
  message += last;
  message += '}';
  return message;
}

}  // namespace

void PageChannel::set_web_view(WebView* web_view) {
  // post_locked uses the pointer under this same lock, so once this returns no thread is still
  // posting to the previous web view.
  const std::lock_guard lock(mutex_);
  web_view_ = web_view;
}

void PageChannel::begin_document() {
  const std::lock_guard lock(mutex_);
  // From here on, messages addressed to the earlier generation are dropped in post_locked.
  ++document_.generation;
  listeners_.clear();
  held_.clear();
  hidden_ = false;
}

DocumentId PageChannel::current_document(std::string token) {
  const std::lock_guard lock(mutex_);
  return {document_.generation, std::move(token)};
}

void PageChannel::answer(const DocumentId& document, std::uint64_t call_id,
                         const Result<std::string>& answer) {
  const std::string members = fmt::format(R"("id":{},"{}":)", call_id, answer ? "value" : "error");
  // A value is already JSON text and goes in as it is; an error is plain text and has to be quoted
  // first.
  post(document, answer ? compose(document, members, *answer)
                        : compose(document, members, to_json(answer.error())));
}

std::uint64_t PageChannel::listen(const DocumentId& document, std::string event,
                                  std::uint64_t callback_id, bool held_while_hidden) {
  const std::lock_guard lock(mutex_);
  // An event has no call to take a token from, so the listening document's token is kept here for
  // audience_of to copy.
  document_.token = document.token;
  // Ids start at 1 and are not reset by begin_document, so an id from an earlier document cannot
  // match a later listener.
  listeners_.push_back({++last_listener_id_, std::move(event), callback_id, held_while_hidden});
  return last_listener_id_;
}

void PageChannel::unlisten(std::string_view event, std::uint64_t listener_id) {
  const std::lock_guard lock(mutex_);
  const auto removed = std::erase_if(listeners_, [&](const Listener& listener) {
    return listener.id == listener_id && listener.event == event;
  });
  // A wrong event name removes no listener, and then its held payload must stay too.
  if (removed)
    std::erase_if(held_, [&](const Held& held) { return held.listener_id == listener_id; });
}

void PageChannel::emit(std::string_view event, std::string_view json_payload) {
  const auto [document, callback_ids] = audience_of(event, json_payload);
  if (callback_ids.empty()) return;
  const std::string members = fmt::format(R"("callbacks":{},"payload":)", to_json(callback_ids));
  post(document, compose(document, members, json_payload));
}

void PageChannel::set_hidden(const DocumentId& document, bool hidden) {
  const std::lock_guard lock(mutex_);
  // A report from an earlier document must not change the visibility of the one that replaced it.
  if (document.generation != document_.generation) return;
  hidden_ = hidden;
  if (hidden) return;
  // Sent before the lock is let go, so that nothing emitted meanwhile can overtake them.
  for (const Held& held : std::exchange(held_, {})) {
    const std::string members = fmt::format(R"("callbacks":[{}],"payload":)", held.callback_id);
    post_locked(document, compose(document, members, *held.payload));
  }
}

PageChannel::Audience PageChannel::audience_of(std::string_view event,
                                               std::string_view json_payload) {
  const std::lock_guard lock(mutex_);
  Audience audience{document_};
  std::shared_ptr<const std::string> copy;
  for (const Listener& listener : listeners_) {
    if (listener.event != event) continue;
    if (!hidden_ || !listener.held_while_hidden) {
      audience.callback_ids.push_back(listener.callback_id);
      continue;
    }
    // Copied under the lock, so that a page shown meanwhile cannot miss it. It is kept once for
    // all the listeners that hold it, and replaces what they held.
    if (!copy) copy = std::make_shared<const std::string>(json_payload);
    // Erasing and appending keeps the order of emission. If listener 1 holds A and listener 2
    // holds B, a new payload C for listener 1 leaves B, then C.
    std::erase_if(held_, [&](const Held& held) { return held.listener_id == listener.id; });
    held_.push_back({listener.id, listener.callback_id, copy});
  }
  return audience;
}

void PageChannel::post(const DocumentId& document, std::string message) {
  const std::lock_guard lock(mutex_);
  post_locked(document, std::move(message));
}

void PageChannel::post_locked(const DocumentId& document, std::string message) {
  // post_message runs with mutex_ held, and std::mutex is not recursive, so it must not call back
  // into this channel on the same thread.
  if (web_view_ && document.generation == document_.generation) {
    web_view_->post_message(std::move(message));
  }
}

}  // namespace mirel

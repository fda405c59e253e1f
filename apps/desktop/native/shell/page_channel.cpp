#include "shell/page_channel.h"

#include <fmt/format.h>

#include "core/base/records.h"

namespace mirel {
namespace {

// The last member can be megabytes long, so it is copied exactly once.
std::string compose(const DocumentId& document, std::string_view members, std::string_view last) {
  std::string message = fmt::format(R"({{"document":{},{})", to_json(document.token), members);
  message.reserve(message.size() + last.size() + 1);
  message += last;
  message += '}';
  return message;
}

}  // namespace

void PageChannel::set_web_view(WebView* web_view) {
  const std::lock_guard lock(mutex_);
  web_view_ = web_view;
}

void PageChannel::begin_document() {
  const std::lock_guard lock(mutex_);
  ++document_.generation;
  listeners_.clear();
}

DocumentId PageChannel::current_document(std::string token) {
  const std::lock_guard lock(mutex_);
  return {document_.generation, std::move(token)};
}

void PageChannel::answer(const DocumentId& document, std::uint64_t call_id,
                         const Result<std::string>& answer) {
  const std::string members = fmt::format(R"("id":{},"{}":)", call_id, answer ? "value" : "error");
  post(document, answer ? compose(document, members, *answer)
                        : compose(document, members, to_json(answer.error())));
}

std::uint64_t PageChannel::listen(const DocumentId& document, std::string event,
                                  std::uint64_t callback_id) {
  const std::lock_guard lock(mutex_);
  document_.token = document.token;
  listeners_.push_back({++last_listener_id_, std::move(event), callback_id});
  return last_listener_id_;
}

void PageChannel::unlisten(std::string_view event, std::uint64_t listener_id) {
  const std::lock_guard lock(mutex_);
  std::erase_if(listeners_, [&](const Listener& listener) {
    return listener.id == listener_id && listener.event == event;
  });
}

void PageChannel::emit(std::string_view event, std::string_view json_payload) {
  const auto [document, callback_ids] = audience_of(event);
  if (callback_ids.empty()) return;
  const std::string members = fmt::format(R"("callbacks":{},"payload":)", to_json(callback_ids));
  post(document, compose(document, members, json_payload));
}

PageChannel::Audience PageChannel::audience_of(std::string_view event) {
  const std::lock_guard lock(mutex_);
  Audience audience{document_};
  for (const Listener& listener : listeners_) {
    if (listener.event == event) audience.callback_ids.push_back(listener.callback_id);
  }
  return audience;
}

void PageChannel::post(const DocumentId& document, std::string message) {
  const std::lock_guard lock(mutex_);
  if (web_view_ && document.generation == document_.generation) {
    web_view_->post_message(std::move(message));
  }
}

}  // namespace mirel

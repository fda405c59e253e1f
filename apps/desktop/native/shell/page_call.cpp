/*
 * Turns a message from a page into a PageCall, and sees to it that the call is answered once. read
 * checks the fields in order: without a document token there is nobody to answer, and without an
 * id there is nothing to answer to. Only after both are known can a malformed call be rejected
 * through the channel.
 */
#include "shell/page_call.h"

namespace mirel {

std::shared_ptr<PageCall> PageCall::read(std::string_view message,
                                         std::shared_ptr<PageChannel> channel) {
  auto parsed = JsonDocument::parse(message);
  if (!parsed) return nullptr;
  const JsonValue root = parsed->root();

  const auto token = root.find("document").and_then(&JsonValue::string);
  if (!token) return nullptr;
  DocumentId document = channel->current_document(std::string(*token));
  // A boolean "hidden" settles the message, even if it also carries an id.
  if (const auto hidden = root.find("hidden").and_then(&JsonValue::boolean)) {
    channel->set_hidden(document, *hidden);
    return nullptr;
  }
  const auto id = root.find("id").and_then(&JsonValue::unsigned_integer);
  if (!id) return nullptr;

  const auto command = root.find("command").and_then(&JsonValue::string);
  const auto arguments = root.find("args");
  // Commands rely on the arguments being an object, so any other kind is rejected here.
  if (!command || !arguments || arguments->kind() != JsonKind::Object) {
    channel->answer(document, *id, failure("A call needs a command name and an argument object"));
    return nullptr;
  }
  return std::make_shared<PageCall>(std::move(*parsed),
                                    Envelope{std::move(document), *id, *command, *arguments},
                                    std::move(channel));
}

PageCall::PageCall(JsonDocument message, Envelope envelope, std::shared_ptr<PageChannel> channel)
    : message_(std::move(message)), envelope_(std::move(envelope)), channel_(std::move(channel)) {}

// Does nothing if the call has been answered, since the flag is already set.
PageCall::~PageCall() { answer(failure("Command {} ended without an answer", command())); }

void PageCall::answer(const Result<std::string>& answer) {
  // The atomic flag lets one of several racing threads through; later answers are dropped.
  if (!answered_.test_and_set()) channel_->answer(document(), envelope_.id, answer);
}

}  // namespace mirel

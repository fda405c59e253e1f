// A call as bridge.js sends it:
//
//   {"document": "...", "id": 7, "command": "save_config", "args": {...}}
//
// and the only other message it sends, that its page has been hidden or shown:
//
//   {"document": "...", "hidden": true}
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/base/json_document.h"
#include "shell/page_channel.h"

namespace mirel {

// Answered exactly once, at the latest by its destructor.
class PageCall {
 public:
  struct Envelope {
    DocumentId document;
    std::uint64_t id;
    std::string_view command;
    JsonValue arguments;
  };

  // Null for a message that is not a call. One that names its caller is rejected, others ignored;
  // the page's visibility is handed to the channel.
  static std::shared_ptr<PageCall> read(std::string_view message,
                                        std::shared_ptr<PageChannel> channel);

  // `envelope` points into `message`.
  PageCall(JsonDocument message, Envelope envelope, std::shared_ptr<PageChannel> channel);
  ~PageCall();

  const DocumentId& document() const { return envelope_.document; }
  std::string_view command() const { return envelope_.command; }
  JsonValue arguments() const { return envelope_.arguments; }
  PageChannel& channel() const { return *channel_; }

  void answer(const Result<std::string>& answer);

 private:
  JsonDocument message_;
  Envelope envelope_;
  std::shared_ptr<PageChannel> channel_;
  std::atomic_flag answered_;
};

}  // namespace mirel

// The way from the core to the page of one window. The messages are JSON objects, which bridge.js
// takes apart:
//
//   {"document": ..., "id": 7, "value": ...}  or  {"document": ..., "id": 7, "error": "..."}
//   {"document": ..., "callbacks": [1, 2], "payload": ...}
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"
#include "platform/web_view.h"

namespace mirel {

// One of the documents that a window shows in turn. Nothing meant for it reaches a later one.
struct DocumentId {
  // Counted here. It stops what is sent after the document has gone.
  std::uint64_t generation = 0;
  // Drawn by the document's bridge. It stops what was already on its way.
  std::string token;
};

// Callable from any thread. Its lock is held only for moments: a message is put together outside
// it, except the few held for a hidden page, which go out under it once the page is shown.
class PageChannel {
 public:
  // Messages are dropped while there is no web view.
  void set_web_view(WebView* web_view);

  // Forgets the earlier document's listeners.
  void begin_document();
  DocumentId current_document(std::string token);

  void answer(const DocumentId& document, std::uint64_t call_id, const Result<std::string>& answer);

  // Returns the listener's id. A listener `held_while_hidden` gets nothing while the page is
  // hidden: the newest payload of its event waits here, and goes out once the page is shown.
  std::uint64_t listen(const DocumentId& document, std::string event, std::uint64_t callback_id,
                       bool held_while_hidden = false);
  void unlisten(std::string_view event, std::uint64_t listener_id);
  void emit(std::string_view event, std::string_view json_payload);

  // As the page tells it. A new document starts shown.
  void set_hidden(const DocumentId& document, bool hidden);

 private:
  struct Listener {
    std::uint64_t id;
    std::string event;
    std::uint64_t callback_id;
    bool held_while_hidden;
  };

  // The newest payload for a listener that is held, in the order they were emitted.
  struct Held {
    std::uint64_t listener_id;
    std::uint64_t callback_id;
    std::shared_ptr<const std::string> payload;
  };

  struct Audience {
    DocumentId document;
    std::vector<std::uint64_t> callback_ids;
  };

  Audience audience_of(std::string_view event, std::string_view json_payload);
  void post(const DocumentId& document, std::string message);
  // With the lock held.
  void post_locked(const DocumentId& document, std::string message);

  std::mutex mutex_;
  WebView* web_view_ = nullptr;
  DocumentId document_;
  std::vector<Listener> listeners_;
  std::uint64_t last_listener_id_ = 0;
  bool hidden_ = false;
  std::vector<Held> held_;
};

}  // namespace mirel

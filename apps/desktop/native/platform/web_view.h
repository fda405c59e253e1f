// The web view that fills a window. Page and program exchange texts and nothing else: before
// `WebViewSetup::script` runs, the port gives the top-level page an object `window.__MIREL_PORT__`
// whose `post(text)` reaches `on_message`, and whose `onmessage(text)`, set by that script, gets
// what `WebView::post_message` sends. A port may hand a long text in pieces: each but the last to
// `onpiece(text)` when the script has set it, and the last to `onmessage`; without `onpiece`,
// `onmessage` gets the whole text.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace mirel {

struct PageFile {
  std::string mime_type;
  std::string bytes;
};

// The functions run on the thread of `WindowSystem::run`, and only inside that call.
struct WebViewSetup {
  std::string url;
  // Runs in every document before the page's own scripts.
  std::string script;
  // Answers a request below `WindowSystem::local_origin` by its path; nothing means "not found".
  std::function<std::optional<PageFile>(std::string_view path)> serve;
  // `source_url` is the sender's address as the web view knows it, never as the page claims it.
  std::function<void(std::string_view source_url, std::string_view message)> on_message;
  // Another document has replaced the earlier one, and has not yet sent a message.
  std::function<void()> on_new_document;
};

class WebView {
 public:
  virtual ~WebView() = default;
  // Callable from any thread; never waits. Messages arrive in order, as data.
  virtual void post_message(std::string message) = 0;
};

}  // namespace mirel

// The line between a window and the browser inside it. The browser's side needs an SDK that is not
// at hand in every build, so it only passes calls on; whatever it needs worked out is worked out by
// `PageHost`. All of this is for the main thread.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/base/result.h"
#include "platform/web_view.h"
#include "platform/window.h"
#include "platform/windows/win32.h"

#include <objidl.h>
#include <wrl/client.h>

namespace mirel {

// The browser can be asked only for addresses of its own schemes, and treats everything below
// "localhost" as secure without ever looking it up.
inline constexpr std::string_view kLocalOrigin = "http://mirel.localhost";

struct PageResponse {
  int status = 0;
  std::wstring reason;
  std::wstring headers;
  Microsoft::WRL::ComPtr<IStream> body;
};

// What a page needs from the program.
struct PageHost {
  // Runs before a document's own scripts. It builds the port object on the browser's channel.
  std::wstring start_script() const;
  std::wstring start_url() const;
  // Matches the requests that `respond` answers.
  static std::wstring request_pattern();
  PageResponse respond(std::wstring_view url) const;
  // A window has no way back, so a dropped file or link must not replace its page.
  static bool may_navigate_to(std::wstring_view url);
  void receive(std::wstring_view source_url, std::wstring_view message) const;

  WindowDefinition definition;
  WebViewSetup setup;
  std::filesystem::path user_data_folder;
  HWND window = nullptr;

  // None of these destroys the page before it has returned.
  std::function<void()> on_ready;
  std::function<void()> on_crash;
  // The browser says that the page does not answer, and says it again every few seconds while
  // that lasts.
  std::function<void()> on_unanswered;
  // The page has shown that it is alive.
  std::function<void()> on_answered;
  // Ends the program as the user's Quit does, and then reports `description`.
  std::function<void(std::string description)> on_failure;
  // Runs a job once the current message has been handled, so that a browser's event is over before
  // a modal dialog opens. The job may outlive the page that gave it, but never the window.
  std::function<void(std::move_only_function<void()> job)> run_later;
};

// The browser in one window. Calls before `PageHost::on_ready` do nothing.
class Page {
 public:
  virtual ~Page() = default;
  // A page that is not shown stops drawing and slows its timers.
  virtual void fit(const RECT& client_area, bool shown) = 0;
  virtual void take_focus() = 0;
  virtual void post_message(const std::wstring& message) = 0;
};

// Each executable links one definition: the program that of webview2/, a test one of its own. It
// fails at once when there is no browser. `host` outlives the page.
Result<std::unique_ptr<Page>> open_page(const PageHost& host);

}  // namespace mirel

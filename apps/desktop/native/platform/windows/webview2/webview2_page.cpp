// The page on Microsoft Edge WebView2. Only this folder needs the WebView2 SDK, and no test
// compiles it, so it holds nothing that could be done without the SDK's types. It needs a runtime
// from early 2021 or later, and makes use of what newer runtimes offer when they have it.
#include "platform/windows/com_handler.h"
#include "platform/windows/page.h"
#include "platform/windows/webview2/browser_environment.h"
#include "platform/windows/webview2/save_as_download.h"

#include <WebView2.h>

#include <functional>
#include <string_view>

// A handler of the given interface that calls a method of the page. It is valid until the end of
// the statement, by when WebView2 has taken a reference of its own.
#define HANDLER(Interface, method) \
  handlers_.make<Interface>(IID_##Interface, std::bind_front(&WebView2Page::method, this)).Get()

namespace mirel {
namespace {

using Microsoft::WRL::ComPtr;

// Read by the browser when it makes a web view, so that even its first frame, drawn before any
// of our calls can reach it, lets a transparent window show through.
constexpr wchar_t kBackgroundVariable[] = L"WEBVIEW2_DEFAULT_BACKGROUND_COLOR";
constexpr wchar_t kSeeThrough[] = L"0";

// Nothing when the object is older than the interface.
template <class Interface>
ComPtr<Interface> query(IUnknown* object, const IID& id) {
  ComPtr<Interface> found;
  object->QueryInterface(id, reinterpret_cast<void**>(found.GetAddressOf()));
  return found;
}

// What the window shows behind the page: its own colour, or for a see-through window nothing.
COREWEBVIEW2_COLOR background_of(const WindowDefinition& window) {
  if (window.transparent) return {0, 0, 0, 0};
  const COLORREF colour = GetSysColor(COLOR_WINDOW);
  return {255, GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

// Comes to life in three steps, each of which WebView2 completes from the message loop: the
// environment, the controller, the start script. Pages with one user data folder share one browser.
class WebView2Page final : public Page {
 public:
  explicit WebView2Page(const PageHost& host) : host_(host) {}

  ~WebView2Page() override {
    if (controller_) controller_->Close();
  }

  Result<> start() {
    // The browser reads it when it makes a web view, so every page sets it, whichever of them
    // starts the shared browser. Opaque pages put their own colour back as soon as they can.
    if (!SetEnvironmentVariableW(kBackgroundVariable, kSeeThrough)) {
      return failure("WebView2 could not start: {}", last_error_text());
    }
    auto joined = BrowserEnvironment::join(host_.user_data_folder);
    if (!joined) return std::unexpected(joined.error());
    browser_ = std::move(*joined);
    browser_->when_ready(
        HANDLER(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, on_environment));
    return {};
  }

  void fit(const RECT& client_area, bool shown) override {
    if (!controller_) return;
    controller_->put_Bounds(client_area);
    controller_->put_IsVisible(shown ? TRUE : FALSE);
    // Keeps drop-down lists next to their controls.
    controller_->NotifyParentWindowPositionChanged();
  }

  void take_focus() override {
    if (controller_) controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
  }

  void post_message(const std::wstring& message) override {
    if (view_) view_->PostWebMessageAsString(message.c_str());
  }

 private:
  // Reports a failure, after which the page stays as it is until it is destroyed.
  bool check(HRESULT result, std::string_view step = {}) {
    if (FAILED(result)) host_.on_failure(describe_browser_failure(result, step));
    return SUCCEEDED(result);
  }

  void on_environment(HRESULT result, ICoreWebView2Environment* environment) {
    if (!check(result)) return;
    environment_ = environment;
    check(environment_->CreateCoreWebView2Controller(
        host_.window,
        HANDLER(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, on_controller)));
  }

  void on_controller(HRESULT result, ICoreWebView2Controller* controller) {
    if (!check(result)) return;
    controller_ = controller;
    if (!check(controller_->get_CoreWebView2(view_.GetAddressOf())) || !paint_background() ||
        !subscribe()) {
      return;
    }
    behave_as_application();
    host_.on_ready();
    check(view_->AddScriptToExecuteOnDocumentCreated(
        host_.start_script().c_str(),
        HANDLER(ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, on_script)));
  }

  void on_script(HRESULT result, LPCWSTR /*script_id*/) {
    if (check(result)) check(view_->Navigate(host_.start_url().c_str()));
  }

  // Closing the controller ends the subscriptions, so their tokens are not kept.
  bool subscribe() {
    EventRegistrationToken token{};
    return check(view_->AddWebResourceRequestedFilter(PageHost::request_pattern().c_str(),
                                                      COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL)) &&
           check(view_->add_WebResourceRequested(
               HANDLER(ICoreWebView2WebResourceRequestedEventHandler, on_request), &token)) &&
           check(view_->add_WebMessageReceived(
               HANDLER(ICoreWebView2WebMessageReceivedEventHandler, on_message), &token)) &&
           check(view_->add_ContentLoading(
               HANDLER(ICoreWebView2ContentLoadingEventHandler, on_content_loading), &token)) &&
           check(view_->add_NavigationStarting(
               HANDLER(ICoreWebView2NavigationStartingEventHandler, on_navigation), &token)) &&
           check(view_->add_NewWindowRequested(
               HANDLER(ICoreWebView2NewWindowRequestedEventHandler, on_new_window), &token)) &&
           check(view_->add_ProcessFailed(
               HANDLER(ICoreWebView2ProcessFailedEventHandler, on_process_failed), &token)) &&
           ask_where_downloads_go();
  }

  // Older runtimes save a download straight into the Downloads folder, and show it there.
  bool ask_where_downloads_go() {
    const auto view = query<ICoreWebView2_4>(view_.Get(), IID_ICoreWebView2_4);
    EventRegistrationToken token{};
    return !view || check(view->add_DownloadStarting(
                        HANDLER(ICoreWebView2DownloadStartingEventHandler, on_download), &token));
  }

  // Until its page draws, a see-through window shows what lies behind it, any other its own colour.
  // Painted white, the pill would be a box, so a failure here ends the start like any other.
  bool paint_background() {
    const auto controller =
        query<ICoreWebView2Controller2>(controller_.Get(), IID_ICoreWebView2Controller2);
    if (!controller) {
      host_.on_failure(
          "the Microsoft Edge WebView2 Runtime is too old; a newer one is available at " +
          std::string(kRuntimeAddress));
      return false;
    }
    return check(controller->put_DefaultBackgroundColor(background_of(host_.definition)),
                 "the window's background cannot be set");
  }

  // Takes the browser out of the window: no status bar, no developer tools, and none of the keys
  // and gestures that reload, print, search, go back or zoom. Those that edit text stay, and the
  // page still hears every key.
  void behave_as_application() {
    ComPtr<ICoreWebView2Settings> settings;
    if (FAILED(view_->get_Settings(settings.GetAddressOf()))) return;
    settings->put_IsStatusBarEnabled(FALSE);
    settings->put_AreDevToolsEnabled(FALSE);
    // The pill is found by the page's own pixels, which zooming would distort.
    settings->put_IsZoomControlEnabled(FALSE);
    // Only a window that can be typed into needs the menu with "Paste". This SDK cannot take the
    // browser's own items out of that menu.
    settings->put_AreDefaultContextMenusEnabled(host_.definition.focusable ? TRUE : FALSE);
    if (const auto keys = query<ICoreWebView2Settings3>(settings.Get(), IID_ICoreWebView2Settings3))
      keys->put_AreBrowserAcceleratorKeysEnabled(FALSE);
    if (const auto pinch =
            query<ICoreWebView2Settings5>(settings.Get(), IID_ICoreWebView2Settings5))
      pinch->put_IsPinchZoomEnabled(FALSE);
  }

  void on_request(ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* event) {
    ComPtr<ICoreWebView2WebResourceRequest> request;
    ComText url;
    if (FAILED(event->get_Request(request.GetAddressOf())) ||
        FAILED(request->get_Uri(url.receive()))) {
      return;
    }
    const PageResponse answer = host_.respond(url.view());
    ComPtr<ICoreWebView2WebResourceResponse> response;
    if (SUCCEEDED(environment_->CreateWebResourceResponse(
            answer.body.Get(), answer.status, answer.reason.c_str(), answer.headers.c_str(),
            response.GetAddressOf()))) {
      event->put_Response(response.Get());
    }
  }

  void on_message(ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* event) {
    ComText source;
    ComText message;
    if (SUCCEEDED(event->get_Source(source.receive())) &&
        SUCCEEDED(event->TryGetWebMessageAsString(message.receive()))) {
      host_.on_answered();
      host_.receive(source.view(), message.view());
    }
  }

  void on_content_loading(ICoreWebView2*, ICoreWebView2ContentLoadingEventArgs*) {
    host_.setup.on_new_document();
  }

  void on_navigation(ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* event) {
    ComText url;
    if (FAILED(event->get_Uri(url.receive())) || !PageHost::may_navigate_to(url.view())) {
      event->put_Cancel(TRUE);
    }
  }

  // Left unhandled, WebView2 would open a bare browser window of its own.
  void on_new_window(ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* event) {
    event->put_Handled(TRUE);
  }

  void on_download(ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs* event) {
    save_as(*event, host_, handlers_);
  }

  // WebView2 replaces its other processes by itself.
  void on_process_failed(ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* event) {
    COREWEBVIEW2_PROCESS_FAILED_KIND kind{};
    if (FAILED(event->get_ProcessFailedKind(&kind))) return;
    switch (kind) {
      case COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED:
        // The pages that restart from now on start a browser of their own, together.
        browser_->abandon();
        return host_.on_crash();
      case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED: return host_.on_crash();
      case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE:
        host_.on_unanswered();
        return ask_for_an_answer();
      default: return;
    }
  }

  // A script runs, and its completion comes, only once the page answers again.
  void ask_for_an_answer() {
    view_->ExecuteScript(L"0", HANDLER(ICoreWebView2ExecuteScriptCompletedHandler, on_answer));
  }

  void on_answer(HRESULT result, LPCWSTR /*json*/) {
    if (SUCCEEDED(result)) host_.on_answered();
  }

  const PageHost& host_;
  std::shared_ptr<BrowserEnvironment> browser_;
  ComPtr<ICoreWebView2Environment> environment_;
  ComPtr<ICoreWebView2Controller> controller_;
  ComPtr<ICoreWebView2> view_;
  ComHandlers handlers_;
};

}  // namespace

Result<std::unique_ptr<Page>> open_page(const PageHost& host) {
  auto page = std::make_unique<WebView2Page>(host);
  if (const Result<> started = page->start(); !started) return std::unexpected(started.error());
  return page;
}

}  // namespace mirel

#include "platform/windows/webview2/browser_environment.h"

#include <bit>
#include <functional>

namespace mirel {
namespace {

// Held by the open pages alone, so that the last page to close takes the browser with it.
std::weak_ptr<BrowserEnvironment>& shared_environment() {
  static std::weak_ptr<BrowserEnvironment> environment;
  return environment;
}

}  // namespace

std::string describe_browser_failure(HRESULT error, std::string_view step) {
  if (error == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) {
    return "the Microsoft Edge WebView2 Runtime is not installed; it is available at " +
           std::string(kRuntimeAddress);
  }
  const std::string reason = error_text(static_cast<DWORD>(error));
  if (step.empty()) return "WebView2 could not start: " + reason;
  return "WebView2 could not start: " + std::string(step) + ": " + reason;
}

Result<std::shared_ptr<BrowserEnvironment>> BrowserEnvironment::join(
    const std::filesystem::path& data_folder) {
  std::weak_ptr<BrowserEnvironment>& slot = shared_environment();
  if (auto open = slot.lock(); open && open->data_folder_ == data_folder) return open;
  std::shared_ptr<BrowserEnvironment> created(new BrowserEnvironment(data_folder));
  if (const Result<> started = created->start(); !started) {
    return std::unexpected(started.error());
  }
  slot = created;
  return created;
}

Result<> BrowserEnvironment::start() {
  const Result<FARPROC> address =
      load_shipped_function(L"WebView2Loader.dll", "CreateCoreWebView2EnvironmentWithOptions");
  if (!address) return std::unexpected(address.error());
  const auto create_environment =
      std::bit_cast<decltype(&CreateCoreWebView2EnvironmentWithOptions)>(*address);
  const HRESULT result = create_environment(
      nullptr, data_folder_.c_str(), nullptr,
      handlers_
          .make<Handler>(IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
                         std::bind_front(&BrowserEnvironment::on_created, this))
          .Get());
  if (FAILED(result)) return std::unexpected(describe_browser_failure(result));
  return {};
}

void BrowserEnvironment::when_ready(Microsoft::WRL::ComPtr<Handler> handler) {
  if (created_) {
    handler->Invoke(result_, environment_.Get());
  } else {
    waiting_.push_back(std::move(handler));
  }
}

void BrowserEnvironment::abandon() {
  std::weak_ptr<BrowserEnvironment>& slot = shared_environment();
  if (slot.lock().get() == this) slot.reset();
}

void BrowserEnvironment::on_created(HRESULT result, ICoreWebView2Environment* environment) {
  created_ = true;
  result_ = result;
  environment_ = environment;
  if (FAILED(result)) abandon();
  // A handler may close the last page that holds this environment, so nothing of it is touched
  // after the first call.
  for (const auto& handler : std::exchange(waiting_, {})) handler->Invoke(result, environment);
}

}  // namespace mirel

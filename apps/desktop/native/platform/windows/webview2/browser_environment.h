// The browser that all pages of the program share. A page that asked for an environment of its
// own would share the browser process with the others only as long as the runtime matched their
// data folder and options; pages that join one environment share its browser process for
// certain, and the runtime starts only one. For the main thread.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"
#include "platform/windows/com_handler.h"

#include <WebView2.h>

namespace mirel {

inline constexpr std::string_view kRuntimeAddress =
    "https://developer.microsoft.com/microsoft-edge/webview2/";

// `step` names what failed, if the error alone would not say.
std::string describe_browser_failure(HRESULT error, std::string_view step = {});

class BrowserEnvironment {
 public:
  using Handler = ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler;

  // The environment of the pages that are open, or a new one when there is none, or when the one
  // they have uses another data folder or has lost its browser.
  static Result<std::shared_ptr<BrowserEnvironment>> join(const std::filesystem::path& data_folder);

  BrowserEnvironment(const BrowserEnvironment&) = delete;

  // Calls `handler` once the environment exists, at once if it does already. Given as a COM
  // handler, it is called only while the page that made it lives.
  void when_ready(Microsoft::WRL::ComPtr<Handler> handler);

  // Its browser has gone: pages opened from now on start another one, while those that still
  // hold this one may keep it until they are replaced.
  void abandon();

 private:
  explicit BrowserEnvironment(std::filesystem::path data_folder)
      : data_folder_(std::move(data_folder)) {}
  Result<> start();
  void on_created(HRESULT result, ICoreWebView2Environment* environment);

  const std::filesystem::path data_folder_;
  bool created_ = false;
  HRESULT result_ = S_OK;
  Microsoft::WRL::ComPtr<ICoreWebView2Environment> environment_;
  std::vector<Microsoft::WRL::ComPtr<Handler>> waiting_;
  ComHandlers handlers_;
};

}  // namespace mirel

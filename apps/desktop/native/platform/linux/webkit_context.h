#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/linux/glib_support.h"
#include "platform/linux/webkit_download.h"
#include "platform/web_view.h"

namespace mirel {

inline constexpr std::string_view kLocalOrigin = "mirel://localhost";

// What the web views share: their stored data, the scheme of the embedded pages, and downloads.
class WebKitContext {
 public:
  using Serve = decltype(WebViewSetup::serve);

  explicit WebKitContext(const std::filesystem::path& data_folder);

  // `serve` answers the view's requests below `kLocalOrigin`.
  GRef<WebKitWebView> create_view(Serve serve);

 private:
  GRef<WebKitWebContext> context_;
  std::vector<std::unique_ptr<SaveAsDownload>> downloads_;
  Signals signals_;
};

}  // namespace mirel

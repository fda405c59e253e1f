#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/linux/glib_support.h"
#include "platform/linux/system_faces.h"
#include "platform/linux/webkit_download.h"
#include "platform/web_view.h"

namespace mirel {

inline constexpr std::string_view kLocalOrigin = "mirel://localhost";

// What the web views share: their stored data, the scheme of the embedded pages and the system's
// faces, downloads, and unless told otherwise one web process. A web process of its own would cost
// a view more memory than its page does, so every view after the first is drawn by the first
// view's process; when that process dies, all views are told and load their pages again in a new
// one.
class WebKitContext {
 public:
  using Serve = decltype(WebViewSetup::serve);

  WebKitContext(const std::filesystem::path& data_folder, bool share_web_process);
  WebKitContext(const WebKitContext&) = delete;
  ~WebKitContext();

  // `serve` answers the view's requests below `kLocalOrigin`.
  GRef<WebKitWebView> create_view(Serve serve);

  // The first call waits for the system to have been asked.
  const SystemFaces& system_faces();

 private:
  // Asked while WebKit starts, which takes far longer. Before the context, whose scheme serves
  // the faces until it is gone.
  std::future<SystemFaces> finding_faces_;
  std::optional<SystemFaces> system_faces_;
  GRef<WebKitWebContext> context_;
  const bool share_web_process_;
  // The view whose process the later ones share; null once it is gone, when the next view
  // takes its place.
  WebKitWebView* process_owner_ = nullptr;
  std::vector<std::unique_ptr<SaveAsDownload>> downloads_;
  Signals signals_;
};

}  // namespace mirel

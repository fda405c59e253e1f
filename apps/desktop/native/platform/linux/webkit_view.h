#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <string_view>

#include "core/base/guarded.h"
#include "platform/linux/glib_support.h"
#include "platform/linux/main_loop.h"
#include "platform/linux/page_delivery.h"
#include "platform/linux/webkit_context.h"
#include "platform/linux/webkit_input_order.h"
#include "platform/web_view.h"

namespace mirel {

// A web view, and the traffic between its page and the program.
class WebKitView final : public WebView {
 public:
  // `on_unusable` is called when the page's process keeps dying.
  WebKitView(WebKitContext& context, WebViewSetup setup, std::function<void()> on_unusable);

  GtkWidget* widget() const { return GTK_WIDGET(view_.get()); }
  void make_transparent();

  void post_message(std::string message) override;

 private:
  void install_scripts(const SystemFaces& faces);
  void receive(JSCValue* envelope);
  void deliver(const std::string& document_id, std::string_view piece, bool more);
  void recover_from_crash();

  WebViewSetup setup_;
  std::function<void()> on_unusable_;
  GRef<WebKitWebView> view_;
  InputOrder input_order_;
  Guarded<std::string> document_id_;
  int crashes_in_a_row_ = 0;
  Signals signals_;
  PageDelivery delivery_{[this](const std::string& addressee, std::string_view piece, bool more) {
    deliver(addressee, piece, more);
  }};
  MainLoopQueue queue_;
};

}  // namespace mirel

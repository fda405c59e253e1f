/*
 * Connects a view to handlers that trim its context menu and turn its requests for new windows
 * into launches of the desktop's default application. The handlers keep no state and work only on
 * what each signal passes them. No second view is ever created here, whether or not the link is
 * opened.
 */
#include "platform/linux/webkit_manners.h"

#include <algorithm>
#include <string_view>

#include "core/base/log.h"
#include "platform/linux/page_process_environment.h"

namespace mirel {
namespace {

constexpr WebKitContextMenuAction kEditingActions[] = {
    WEBKIT_CONTEXT_MENU_ACTION_CUT,        WEBKIT_CONTEXT_MENU_ACTION_COPY,
    WEBKIT_CONTEXT_MENU_ACTION_PASTE,      WEBKIT_CONTEXT_MENU_ACTION_DELETE,
    WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL,
};

constexpr std::string_view kLinkSchemes[] = {"https:", "http:", "mailto:"};

void keep_editing_items(WebKitContextMenu* menu) {
  // Runs backwards because a removal moves the later items down: three items are visited as 2, 1,
  // 0. The test comes before the decrement, so an empty menu ends the loop without wrapping.
  for (guint position = webkit_context_menu_get_n_items(menu); position-- > 0;) {
    WebKitContextMenuItem* const item = webkit_context_menu_get_item_at_position(menu, position);
    if (!std::ranges::count(kEditingActions, webkit_context_menu_item_get_stock_action(item))) {
      webkit_context_menu_remove(menu, item);
    }
  }
}

void open_elsewhere(WebKitNavigationAction* link) {
  const std::string_view url =
      webkit_uri_request_get_uri(webkit_navigation_action_get_request(link));
  // A script acting without a click opens nothing, and neither does another scheme such as
  // `file:`.
  if (!webkit_navigation_action_is_user_gesture(link) ||
      std::ranges::none_of(kLinkSchemes, [&](auto scheme) { return url.starts_with(scheme); })) {
    return;
  }
  const GRef<GdkAppLaunchContext> context(
      gdk_display_get_app_launch_context(gdk_display_get_default()));
  gdk_app_launch_context_set_timestamp(context.get(), GDK_CURRENT_TIME);
  leave_out_page_process_environment(G_APP_LAUNCH_CONTEXT(context.get()));
  g_autoptr(GError) error = nullptr;
  // `url` spans a whole C string, so its data ends in a zero.
  if (!g_app_info_launch_default_for_uri(url.data(), G_APP_LAUNCH_CONTEXT(context.get()), &error)) {
    kAppLog.warn("Could not open a link: {}", error->message);
  }
}

}  // namespace

void behave_as_application(WebKitWebView* view, Signals& signals) {
  gtk_drag_dest_unset(GTK_WIDGET(view));
  signals.connect(view, "context-menu",
                  [](WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*) -> gboolean {
                    keep_editing_items(menu);
                    // True keeps WebKit from showing a menu that has nothing left in it.
                    return webkit_context_menu_get_n_items(menu) == 0;
                  });
  signals.connect(view, "create", [](WebKitNavigationAction* link) -> GtkWidget* {
    open_elsewhere(link);
    return nullptr;
  });
}

}  // namespace mirel

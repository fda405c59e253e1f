#pragma once

#include <webkit2/webkit2.h>

#include "platform/linux/glib_support.h"

namespace mirel {

// Takes the browser out of a web view. Its context menu only edits text, nothing that is dropped on
// it replaces the page, and links to a new window open in the user's own browser.
void behave_as_application(WebKitWebView* view, Signals& signals);

}  // namespace mirel

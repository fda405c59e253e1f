// Downloads that ask where they go, as a desktop program's files do, where the browser would drop
// them into the Downloads folder. For the main thread.
#pragma once

#include "platform/windows/com_handler.h"
#include "platform/windows/page.h"

#include <WebView2.h>

namespace mirel {

// Once the browser's event has returned, lets the user choose the file of `download` in a Save
// dialog or cancel it, and tells them when the chosen file could not be written. The browser shows
// nothing of its own. `host` outlives `handlers`, whose callbacks watch the download.
void save_as(ICoreWebView2DownloadStartingEventArgs& download, const PageHost& host,
             ComHandlers& handlers);

}  // namespace mirel

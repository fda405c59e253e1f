#pragma once

#include <functional>
#include <memory>

#include "platform/window.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/page.h"

namespace mirel {

// A window that a page fills. `host` says what to show; the window fills in its other members.
Result<std::unique_ptr<Window>> open_page_window(std::shared_ptr<EventLoop> loop, PageHost host,
                                                 std::function<void()> on_close_request);

}  // namespace mirel

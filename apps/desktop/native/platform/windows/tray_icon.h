#pragma once

#include <memory>

#include "platform/tray_icon.h"
#include "platform/windows/event_loop.h"

namespace mirel {

// Succeeds also while there is no taskbar, as is common at login: the icon appears when it does.
Result<std::unique_ptr<TrayIcon>> open_tray_icon(std::shared_ptr<EventLoop> loop, TraySetup setup);

}  // namespace mirel

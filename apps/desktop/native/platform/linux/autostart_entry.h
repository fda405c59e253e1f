#pragma once

#include <memory>

#include "platform/port.h"

namespace mirel {

// Launch at login as a desktop entry in the user's XDG autostart folder.
std::unique_ptr<LaunchAtLogin> make_autostart_entry(const DesktopSetup& setup);

}  // namespace mirel

#pragma once

#include <memory>

#include "core/base/result.h"
#include "platform/linux/gtk_monitors.h"
#include "platform/screen.h"

namespace mirel {

// Asks about the pointer over a connection of its own, and hears of its moves over another. Fails
// when the display cannot be opened.
Result<std::unique_ptr<Screen>> open_x11_screen(std::shared_ptr<MonitorList> monitors);

}  // namespace mirel

#pragma once

#include <filesystem>
#include <memory>

#include "platform/linux/gtk_monitors.h"
#include "platform/window_system.h"

namespace mirel {

// GTK must have been initialised. SIGTERM and SIGINT are held for `run` from here on.
std::unique_ptr<WindowSystem> make_gtk_window_system(const std::filesystem::path& web_data_folder,
                                                     std::shared_ptr<MonitorList> monitors,
                                                     bool web_process_per_view);

}  // namespace mirel

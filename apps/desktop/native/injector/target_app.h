// The application that receives the text.
#pragma once

#include <optional>
#include <string>

#include "platform/foreground.h"

namespace mirel {

struct TargetApp {
  WindowId hwnd = 0;      // the window in front
  WindowId app_hwnd = 0;  // the same, or for a Store application its own window inside that frame
  std::string exe_name;   // empty when the process cannot be read
  std::optional<std::string> exe_path;
  std::string window_title;
  std::string label;  // for the pill and the history; never blank

  bool operator==(const TargetApp&) const = default;
};

// Nothing when no window is in front, or it has neither a title nor a readable process.
std::optional<TargetApp> detect_target_app(Foreground& foreground);

}  // namespace mirel

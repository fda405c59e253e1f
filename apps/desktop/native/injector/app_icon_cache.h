// The icons of the applications that were dictated into, as PNG files in the data folder's
// app_icons. A file is written once and then neither refreshed nor removed.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "core/base/files.h"
#include "injector/target_app.h"

namespace mirel {

// The name of the target's icon file, without ".png". Two programs of one name get two keys.
std::string app_icon_key(const TargetApp& target);

// Callable from any thread. Calls wait for the disk and for the target, and fail silently.
class AppIconCache {
 public:
  AppIconCache(Foreground& foreground, const fs::path& data_dir);

  // The target's key, once its icon is in the cache.
  std::optional<std::string> ensure_app_icon(const TargetApp& target);
  // From key to data URL, for at most 128 icons.
  std::map<std::string, std::string> load_app_icons_map() const;

 private:
  fs::path file_of(const std::string& key) const;
  // Leaves an existing file alone.
  bool add_file(const std::string& key, std::string_view png);

  Foreground& foreground_;
  const fs::path folder_;
  std::mutex writing_;
};

}  // namespace mirel

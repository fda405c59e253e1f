// The data folder, and config.json in it.
#pragma once

#include "core/base/files.h"
#include "core/config/app_config.h"

namespace mirel {

// Where everything is stored; the folder is not created. Fails with `Io` only when neither a
// per-user folder nor the current directory can be found.
CoreResult<fs::path> resolve_data_dir();

// The settings, migrated and normalised; the defaults when there is no file. A file that cannot be
// read fails with `Io` or `Json` and is left as it is.
CoreResult<AppConfig> load_config(const fs::path& path);

// Saves a normalised copy. Two calls for the same path must not overlap.
CoreResult<> save_config_file(AppConfig config, const fs::path& path);

}  // namespace mirel

// The text that carries settings from one installation to another. It holds no API key.
#pragma once

#include <string>
#include <string_view>

#include "core/base/result.h"
#include "core/base/time.h"
#include "core/config/app_config.h"

namespace mirel {

std::string write_portable_config(const AppConfig& config, UtcTime now);

// Reads an exported text, or bare settings such as a config.json. The settings come back as they
// stand there, neither migrated nor normalised.
Result<AppConfig> read_portable_config(std::string_view text);

}  // namespace mirel

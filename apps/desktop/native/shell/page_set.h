#pragma once

#include "shell/asset_table.h"

namespace mirel {

// The built pages. Generated into the library `page_set`, which only executables link, so that
// nothing else waits for the page build.
AssetTable embedded_page_set();

}  // namespace mirel

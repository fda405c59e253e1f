// Everything about the program that is fixed when it is built: who it is, which windows it has,
// what their pages may call, and the pages themselves.
#pragma once

#include <string_view>
#include <vector>

#include "core/base/result.h"
#include "platform/window.h"
#include "shell/asset_table.h"
#include "shell/permissions.h"

namespace mirel {

inline constexpr std::string_view kProductName = "Vendaro";
inline constexpr std::string_view kIdentifier = "xq.dravenholt.vendaro";

inline constexpr std::string_view kStudioLabel = "studio";
inline constexpr std::string_view kOverlayLabel = "overlay";

struct PackageInfo {
  std::string_view name;
  std::string_view version;
  std::string_view description;
  std::string_view package_name;
};

struct AppContext {
  std::string_view identifier;
  PackageInfo package;
  std::vector<WindowDefinition> windows;  // in the order of their creation
  WindowPermissions permissions;
  AssetTable assets;
};

// Fails only when the build itself is broken.
Result<AppContext> build_app_context(AssetTable assets);

// The same on a thread with a stack of its own, which it waits for. The error is the whole message
// with which start-up ends.
Result<AppContext> build_context_on_thread(AssetTable assets);

}  // namespace mirel

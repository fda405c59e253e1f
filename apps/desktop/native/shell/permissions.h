// Which page may call which command. Built once, read-only afterwards.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"
#include "shell/label_pattern.h"
#include "shell/plugin_manifests.h"

namespace mirel {

// Local pages are the embedded ones; everything else is remote.
enum class Origin { Local, Remote };

// The local pages of these windows. There is no way to grant anything to a remote page.
struct CommandGrant {
  std::vector<LabelPattern> windows;
};

// By command key: "plugin:event|listen".
using CommandGrants = std::map<std::string, std::vector<CommandGrant>, std::less<>>;

struct WindowPermissions {
  CommandGrants allowed;
  CommandGrants denied;  // wins over `allowed`, for every window
};

// What the program asks for.
struct Grant {
  std::vector<std::string_view> window_patterns;
  std::vector<std::string_view> permissions;  // "core:default", "autostart:allow-enable"
};

// Fails on a malformed pattern, or a permission that no manifest knows.
Result<WindowPermissions> resolve_grant(const Grant& grant,
                                        std::span<const PluginManifest> manifests);

bool is_shell_command(std::string_view command);

// The program's own commands are not in the table: every local page may call them.
bool is_call_allowed(const WindowPermissions& permissions, std::string_view command,
                     std::string_view window_label, Origin origin);

}  // namespace mirel

// The families of commands that belong to the shell rather than to the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mirel {

// Every command has two permissions: `is_enabled` has "allow-is-enabled" and "deny-is-enabled".
struct PluginManifest {
  std::string_view family;
  std::vector<std::string_view> commands;
  // What "<family>:default" stands for: permissions of this family, or with their family in front
  // ("core:event:default") those of another.
  std::vector<std::string> default_set;
};

std::vector<PluginManifest> plugin_manifests();

// `effect` is "allow" or "deny".
std::string permission_name(std::string_view effect, std::string_view command);

}  // namespace mirel

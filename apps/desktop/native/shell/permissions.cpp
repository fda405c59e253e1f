/*
 * Expands the permissions a program asks for into a table from command key to grants, and checks
 * calls against that table. resolve_grant compiles the window patterns, then Expansion::add
 * follows each identifier through the manifests, with default sets leading back into add until
 * single commands are reached. is_call_allowed looks up the same kind of key, so command_key has
 * to produce the exact command text that pages send.
 */
#include "shell/permissions.h"

#include <algorithm>

namespace mirel {
namespace {

constexpr std::string_view kShellCommandPrefix = "plugin:";
constexpr std::string_view kCoreFamilyPrefix = "core:";

std::string command_key(std::string_view family, std::string_view command) {
  // "core:event" and "listen" give "plugin:event|listen", while "autostart" and "enable" give
  // "plugin:autostart|enable".
  if (family.starts_with(kCoreFamilyPrefix)) family.remove_prefix(kCoreFamilyPrefix.size());
  return fmt::format("{}{}|{}", kShellCommandPrefix, family, command);
}

// Enters one grant under every command that a permission reaches.
struct Expansion {
  std::span<const PluginManifest> manifests;
  CommandGrant grant;
  WindowPermissions table;

  // `family` applies unless the identifier brings its own.
  Result<> add(std::string_view identifier, std::string_view family = {}) {
    // The last colon separates family and name, so "core:event:default" is "default" in
    // "core:event". Without a colon, npos + 1 wraps to 0 and the whole identifier is the name.
    const std::size_t colon = identifier.rfind(':');
    if (colon != identifier.npos) family = identifier.substr(0, colon);
    const std::string_view name = identifier.substr(colon + 1);

    const auto manifest = std::ranges::find(manifests, family, &PluginManifest::family);
    if (manifest == manifests.end()) return failure("unknown family of commands {}", family);
    return name == "default" ? add_default_set(*manifest) : add_permission(*manifest, name);
  }

  Result<> add_default_set(const PluginManifest& manifest) {
    for (const std::string& identifier : manifest.default_set) {
      // An identifier such as "allow-listen" takes this manifest's family; "core:event:default"
      // brings its own. Default sets must not refer to each other in a circle, or this recursion
      // would not end.
      if (auto added = add(identifier, manifest.family); !added) return added;
    }
    return {};
  }

  Result<> add_permission(const PluginManifest& manifest, std::string_view name) {
    const bool denies = name.starts_with("deny");
    for (const std::string_view command : manifest.commands) {
      // Names are compared in their permission form: "allow-is-enabled" is found when the loop
      // reaches the command is_enabled.
      if (name != permission_name(denies ? "deny" : "allow", command)) continue;
      (denies ? table.denied : table.allowed)[command_key(manifest.family, command)].push_back(
          grant);
      return {};
    }
    return failure("unknown permission {}:{}", manifest.family, name);
  }
};

bool covers(const CommandGrant& grant, std::string_view window_label) {
  return std::ranges::any_of(
      grant.windows, [&](const LabelPattern& pattern) { return pattern.matches(window_label); });
}

}  // namespace

Result<WindowPermissions> resolve_grant(const Grant& grant,
                                        std::span<const PluginManifest> manifests) {
  Expansion expansion{manifests};
  for (const std::string_view text : grant.window_patterns) {
    auto pattern = LabelPattern::compile(text);
    if (!pattern) return std::unexpected(pattern.error());
    // All patterns must be in before the first permission is added, because add_permission stores
    // a copy of the grant as it stands.
    expansion.grant.windows.push_back(std::move(*pattern));
  }
  for (const std::string_view identifier : grant.permissions) {
    if (auto added = expansion.add(identifier); !added) return std::unexpected(added.error());
  }
  // The table is a member of a local, which a plain return would copy.
  return std::move(expansion.table);
}

bool is_shell_command(std::string_view command) { return command.starts_with(kShellCommandPrefix); }

bool is_call_allowed(const WindowPermissions& permissions, std::string_view command,
                     std::string_view window_label, Origin origin) {
  // This comes first so that a remote page is refused the program's own commands as well, which
  // the next line lets through.
  if (origin == Origin::Remote) return false;
  if (!is_shell_command(command)) return true;
  // The windows of a denying grant are not looked at: one entry blocks the command everywhere.
  if (permissions.denied.contains(command)) return false;
  // A command without an entry is refused, so shell commands are closed unless granted.
  const auto entry = permissions.allowed.find(command);
  return entry != permissions.allowed.end() &&
         std::ranges::any_of(
             entry->second, [&](const CommandGrant& grant) { return covers(grant, window_label); });
}

}  // namespace mirel

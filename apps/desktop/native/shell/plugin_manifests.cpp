/*
 * Lists the shell's command families and which of their permissions are granted by default. The
 * helper `family` builds most entries, deriving the default set from the first list of commands,
 * and permission_name fixes the spelling that permissions.cpp compares against. A command missing
 * from its manifest cannot be granted, because resolve_grant fails on a permission it does not
 * find.
 */
#include "shell/plugin_manifests.h"

#include "core/base/text.h"

namespace mirel {
namespace {

using Commands = std::vector<std::string_view>;

// Commands in `by_default` are granted by "<family>:default". Those in `on_request` are known but
// must be asked for by name: "core:window:default" leaves out set_title, which needs
// "core:window:allow-set-title".
PluginManifest family(std::string_view name, Commands by_default, const Commands& on_request = {}) {
  PluginManifest manifest{name, std::move(by_default)};
  // Runs before the `on_request` commands are appended; the other way round they would become part
  // of the default set.
  for (const std::string_view command : manifest.commands) {
    manifest.default_set.push_back(permission_name("allow", command));
  }
  manifest.commands.insert(manifest.commands.end(), on_request.begin(), on_request.end());
  return manifest;
}

}  // namespace

// clang-format off
std::vector<PluginManifest> plugin_manifests() {
  // The entry "core" has no commands of its own and only points to the default sets of other
  // families, so a new core family is reached by "core:default" only if it is also listed there.
  // The program's grant asks for "core:default", so a command added to a first list of those
  // families opens to both windows. "global-shortcut" has an empty default set: asking for its
  // default succeeds but grants nothing. The manifests keep string views, which stay valid because
  // they refer to literals.
  return {
      family("autostart", {"disable", "enable", "is_enabled"}),
      {"core", {}, {
          "core:path:default", "core:event:default", "core:window:default", "core:webview:default",
          "core:app:default", "core:image:default", "core:resources:default", "core:menu:default",
          "core:tray:default"}},
      family("core:app", {
          "bundle_type", "identifier", "name", "register_listener", "remove_listener",
          "shell_version", "supports_multiple_windows", "version"}),
      family("core:event", {"emit", "emit_to", "listen", "unlisten"}),
      family("core:image", {"from_bytes", "from_path", "new", "rgba", "size"}),
      family("core:menu", {
          "append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new",
          "popup", "prepend", "remove", "remove_at", "set_accelerator", "set_as_app_menu",
          "set_as_help_menu_for_nsapp", "set_as_window_menu", "set_as_windows_menu_for_nsapp",
          "set_checked", "set_enabled", "set_icon", "set_text", "text"}),
      family("core:path", {
          "basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
          "resolve_directory", "resolve_external_bin"}),
      family("core:resources", {"close"}),
      family("core:tray", {
          "get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template",
          "set_icon_templated", "set_icon_with_as_template", "set_menu", "set_native_icon",
          "set_show_menu_on_left_click", "set_show_menu_on_right_click", "set_temp_dir_path",
          "set_title", "set_tooltip", "set_visible", "show_menu"}),
      family("core:webview", {
          "get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}),
      family("core:window", {
          "activity_name", "available_monitors", "current_monitor", "cursor_position",
          "get_all_windows", "inner_position", "inner_size", "internal_toggle_maximize",
          "is_always_on_top", "is_closable", "is_decorated", "is_enabled", "is_focused",
          "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable", "is_minimized",
          "is_resizable", "is_visible", "monitor_from_point", "outer_position", "outer_size",
          "primary_monitor", "scale_factor", "scene_identifier", "theme", "title"},
          {"set_title"}),
      family("global-shortcut", {},
          {"is_registered", "register", "register_all", "unregister", "unregister_all"}),
  };
}
// clang-format on

std::string permission_name(std::string_view effect, std::string_view command) {
  // Command names use underscores and permission names hyphens, so "deny" and "set_title" give
  // "deny-set-title".
  return std::string(effect) + '-' + replace_all(command, "_", "-");
}

}  // namespace mirel

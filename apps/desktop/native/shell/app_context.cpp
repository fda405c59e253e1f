/*
 * Puts together the AppContext from two window definitions, the package details, the asset table
 * and the permissions resolved from one grant. build_context_on_thread runs build_app_context on a
 * new thread and takes the result back through a local variable. Failures travel as Result values.
 */
#include "shell/app_context.h"

#include "core/base/system.h"

namespace mirel {
namespace {

// 8 << 20 is 8 * 1,048,576 = 8,388,608 bytes. The error text below spells out the same size, so
// change both together.
constexpr std::size_t kContextStackBytes = 8 << 20;

constexpr PackageInfo kPackage{
    .name = kProductName,
    .version = MIREL_VERSION,
    .description =
        "Open-source real-time multilingual voice dictation powered by Gemini Transcribe Live 1",
    .package_name = "mirel-desktop",
};

WindowDefinition studio_window() {
  return {.label = std::string(kStudioLabel),
          .url = "index.html",
          .title = std::string(kProductName),
          .size = {1120, 760},
          .min_size = LogicalSize{640, 520},
          .center = true};
}

WindowDefinition overlay_window() {
  return {.label = std::string(kOverlayLabel),
          .url = "overlay.html",
          .title = "Vendaro HUD",
          .size = {280, 68},
          .resizable = false,
          .focusable = false,
          .transparent = true,
          .decorations = false,
          .visible = false,
          .always_on_top = true,
          .skip_taskbar = true};
}

}  // namespace

Result<AppContext> build_app_context(AssetTable assets) {
  // Neither label holds a wildcard, so each pattern matches one window, and both windows get the
  // same permissions.
  const Grant grant{.window_patterns = {kOverlayLabel, kStudioLabel},
                    .permissions = {"core:default", "autostart:default"}};
  auto permissions = resolve_grant(grant, plugin_manifests());
  if (!permissions) return std::unexpected(permissions.error());
  return AppContext{
      kIdentifier, kPackage, {studio_window(), overlay_window()}, std::move(*permissions), assets};
}

Result<AppContext> build_context_on_thread(AssetTable assets) {
  Result<AppContext> context;
  // The lambda writes to `context` by reference, so the thread must have finished before this call
  // returns.
  const std::error_code error = run_on_new_thread(kContextStackBytes, [&] {
    set_thread_name("generated application context creation");
    context = build_app_context(assets);
  });
  if (error)
    return failure("unable to create thread with 8MiB stack: {}", system_error_text(error));
  // The error from build_app_context is dropped here in favour of this fixed text.
  if (!context) return failure("the generated application context panicked during creation");
  return context;
}

}  // namespace mirel

#include "injector/target_app.h"

#include <algorithm>

#include <fmt/core.h>

#include "core/base/text.h"

namespace mirel {
namespace {

// Windows shows every Store application inside a frame that belongs to this program.
constexpr std::string_view kFrameHostExe = "applicationframehost.exe";
constexpr std::string_view kHostedWindowClass = "Windows.UI.Core.CoreWindow";

std::optional<ChildWindow> find_uwp_core_window(std::vector<ChildWindow> children,
                                                std::uint32_t host_process_id) {
  std::erase_if(children, [&](const ChildWindow& child) {
    return child.process_id == 0 || child.process_id == host_process_id;
  });
  if (children.empty()) return std::nullopt;
  const auto core = std::ranges::find(children, kHostedWindowClass, &ChildWindow::class_name);
  return core != children.end() ? *core : children.front();
}

// Leaves the target as it is when the process cannot be read.
void take_process(TargetApp& target, Foreground& foreground, std::uint32_t process_id,
                  WindowId window) {
  auto image = process_id != 0 ? foreground.query_process_image(process_id) : std::nullopt;
  if (!image) return;
  target.app_hwnd = window;
  target.exe_name = std::move(image->exe_name);
  target.exe_path = std::move(image->exe_path);
}

std::string label_of(const TargetApp& target) {
  if (is_blank(target.window_title)) return target.exe_name;
  if (target.exe_name.empty()) return target.window_title;
  return fmt::format("{} — {}", target.exe_name, target.window_title);
}

}  // namespace

std::optional<TargetApp> detect_target_app(Foreground& foreground) {
  const auto window = foreground.foreground_window();
  if (!window) return std::nullopt;

  TargetApp target{.hwnd = *window, .app_hwnd = *window, .window_title = foreground.title(*window)};
  const std::uint32_t process_id = foreground.process_id(*window);
  take_process(target, foreground, process_id, *window);
  if (equals_ignoring_ascii_case(target.exe_name, kFrameHostExe)) {
    const auto hosted = find_uwp_core_window(foreground.child_windows(*window), process_id);
    if (hosted) take_process(target, foreground, hosted->process_id, hosted->id);
  }

  target.label = label_of(target);
  if (is_blank(target.label)) return std::nullopt;
  return target;
}

}  // namespace mirel

/*
 * Plays the other programs' windows, kept in a map from window to app together with the focus. The
 * lookups go through `find_app`, which returns a copy, so the lock is free again before the caller
 * uses the result. An unknown window therefore reads as an empty app rather than as an error.
 */
#include "tests/support/desktop/fake_foreground.h"

namespace mirel {
namespace {

constexpr std::uint32_t kFirstProcessId = 1000;

std::string exe_path_of(const FakeApp& app) { return "C:\\Apps\\" + app.exe_name; }

}  // namespace

// Four bytes for each of the 2 x 2 pixels, 16 in all.
IconBitmap plain_icon() { return {2, 2, std::vector<std::uint8_t>(2 * 2 * 4, 0xFF)}; }

WindowId FakeForeground::open(FakeApp app) {
  const auto state = state_.lock();
  // Windows are never removed, so the size plus one is a new number: the first window is 1 and its
  // process 1001, unless the app brings its own process.
  const WindowId window = state->apps.size() + 1;
  if (!app.process_id) app.process_id = kFirstProcessId + window;
  state->apps.emplace(window, std::move(app));
  state->focused = window;
  return window;
}

void FakeForeground::edit_focused_text(const std::function<void(std::string&)>& edit) {
  const auto state = state_.lock();
  // The edit runs under the state's lock. A focused window that was never opened makes `at` throw.
  if (state->focused) edit(state->apps.at(*state->focused).text);
}

std::uint32_t FakeForeground::process_id(WindowId window) {
  return app_of(window).process_id.value_or(0);
}

std::optional<ProcessImage> FakeForeground::query_process_image(std::uint32_t process_id) {
  const FakeApp owner =
      find_app([&](WindowId, const FakeApp& app) { return app.process_id == process_id; });
  // Covers both a process that no window has and an app whose name was left empty. When windows
  // share a process, the lowest window number answers.
  if (owner.exe_name.empty()) return std::nullopt;
  return ProcessImage{owner.exe_name, exe_path_of(owner)};
}

std::vector<ChildWindow> FakeForeground::child_windows(WindowId window) {
  const FakeApp parent = app_of(window);
  std::vector<ChildWindow> children;
  for (const WindowId child : parent.children) {
    // Both calls lock the state again, which is why the loop walks a copy of the parent.
    children.push_back({child, process_id(child), app_of(child).class_name});
  }
  return children;
}

std::optional<IconBitmap> FakeForeground::window_icon(WindowId window) {
  // A failed call looks the same to the program as a window without an icon.
  if (!reading_icon.enter()) return std::nullopt;
  return app_of(window).window_icon;
}

std::optional<IconBitmap> FakeForeground::executable_icon(const std::string& exe_path) {
  if (!reading_icon.enter()) return std::nullopt;
  return find_app([&](WindowId, const FakeApp& app) { return exe_path_of(app) == exe_path; })
      .executable_icon;
}

FakeApp FakeForeground::find_app(const std::function<bool(WindowId, const FakeApp&)>& matches) {
  const auto state = state_.lock();
  for (const auto& [window, app] : state->apps) {
    if (matches(window, app)) return app;
  }
  return {};
}

FakeApp FakeForeground::app_of(WindowId window) {
  return find_app([&](WindowId id, const FakeApp&) { return id == window; });
}

}  // namespace mirel

/*
 * Hands out fake windows and a tray icon, and keeps plain pointers to them so that a test can find
 * them. The event loop is a `FakeCall` held from construction on: `run` waits in it until `exit`
 * or `break_down` releases it.
 */
#include "tests/support/desktop/fake_window_system.h"

namespace mirel {
namespace {

// Depth first, so a submenu's entries are tried before the next entry of its parent menu.
std::optional<MenuEntry> find_entry(const std::vector<MenuEntry>& menu, std::string_view id) {
  for (const MenuEntry& entry : menu) {
    if (entry.id == id) return entry;
    if (auto nested = find_entry(entry.entries, id)) return nested;
  }
  return std::nullopt;
}

}  // namespace

MenuEntry FakeTrayIcon::entry(std::string_view id) {
  return find_entry(appearance().menu, id).value();
}

FakeWindow& FakeWindowSystem::window(const std::string& label) {
  return *state_.copy()->windows.at(label);
}

FakeTrayIcon& FakeWindowSystem::tray_icon() { return *state_.copy()->tray_icon.value(); }

void FakeWindowSystem::break_down(std::string error) {
  // The error must be set before the release, or `run` could wake without it and succeed.
  event_loop_.fail_with(std::move(error));
  event_loop_.release();
}

Result<std::unique_ptr<Window>> FakeWindowSystem::create_window(
    const WindowDefinition& definition, WebViewSetup web_view,
    std::function<void()> on_close_request) {
  if (const auto entered = creating_window.enter(); !entered) {
    return std::unexpected(entered.error());
  }
  auto window =
      std::make_unique<FakeWindow>(definition, std::move(web_view), std::move(on_close_request));
  // A second window with the same label takes the place of the first here.
  state_.lock()->windows[definition.label] = window.get();
  return window;
}

Result<std::unique_ptr<TrayIcon>> FakeWindowSystem::create_tray_icon(TraySetup setup) {
  if (const auto entered = creating_tray_icon.enter(); !entered) {
    return std::unexpected(entered.error());
  }
  auto icon = std::make_unique<FakeTrayIcon>(std::move(setup));
  state_.lock()->tray_icon = icon.get();
  return icon;
}

Result<> FakeWindowSystem::run(std::function<void()> on_quit_request) {
  // Stored before the loop is entered, so once `is_running` is true there is a handler for
  // `request_quit`.
  state_.lock()->on_quit_request = std::move(on_quit_request);
  return event_loop_.enter();
}

void FakeWindowSystem::exit() {
  state_.lock()->asked_to_exit = true;
  // The loop stays released, so a `run` that begins after this returns at once.
  event_loop_.release();
}

}  // namespace mirel

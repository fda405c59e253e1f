#include "platform/windows/tray_icon.h"

#include <dwmapi.h>
#include <shellapi.h>

#include "platform/windows/icon_pixels.h"

namespace mirel {
namespace {

constexpr UINT kMouseOnIcon = WM_APP;
constexpr UINT_PTR kRetryTimer = 1;
constexpr UINT kRetryPauseMs = 2000;
constexpr UINT kActivationTimeOutMs = 120;

// The command of an entry is its place in `commands`, counted from 1.
HMENU build_menu(const std::vector<MenuEntry>& entries, std::vector<MenuEntry>& commands) {
  const HMENU menu = CreatePopupMenu();
  for (const MenuEntry& entry : entries) {
    const std::wstring text = to_wide(entry.text);
    if (entry.kind == MenuEntry::Separator) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    } else if (entry.kind == MenuEntry::Submenu) {
      const HMENU submenu = build_menu(entry.entries, commands);
      AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), text.c_str());
    } else {
      commands.push_back(entry);
      AppendMenuW(menu, entry.checked ? MF_CHECKED : MF_UNCHECKED, commands.size(), text.c_str());
    }
  }
  return menu;
}

// A cloaked window is on another virtual desktop, or belongs to a suspended Store application.
bool is_application_window(HWND window) {
  constexpr LONG_PTR kAccessoryStyles = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST;
  DWORD cloaked = 0;
  DwmGetWindowAttribute(window, DWMWA_CLOAKED, &cloaked, sizeof cloaked);
  return IsWindowVisible(window) && IsWindowEnabled(window) && !IsIconic(window) && !cloaked &&
         !(GetWindowLongPtrW(window, GWL_EXSTYLE) & kAccessoryStyles);
}

// The taskbar has taken the focus by the time we hear of a click, so the window that the user was
// working in is known only as the uppermost one.
void focus_uppermost_application() {
  const auto focus_first = [](HWND window, LPARAM) -> BOOL {
    if (!is_application_window(window)) return TRUE;
    SetForegroundWindow(window);
    // Another program's window is in front only once it has handled its messages.
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kActivationTimeOutMs, nullptr);
    return FALSE;
  };
  EnumWindows(focus_first, 0);
}

class NotifyIcon final : public TrayIcon, EventLoop::Resident {
 public:
  NotifyIcon(std::shared_ptr<EventLoop> loop, TraySetup setup)
      : Resident(std::move(loop)), setup_(std::move(setup)) {}
  ~NotifyIcon() override { leave_screen(); }

  Result<> open() {
    const auto created = window_.create({.title = to_wide(setup_.id)},
                                        std::bind_front(&NotifyIcon::on_message, this));
    if (!created) return created;
    // Explorer's broadcast would not reach a copy that runs as administrator.
    ChangeWindowMessageFilterEx(window_.handle(), taskbar_created_, MSGFLT_ALLOW, nullptr);
    update(setup_.appearance);
    return {};
  }

  void update(TrayAppearance appearance) override {
    post([this, appearance = std::move(appearance)]() mutable {
      setup_.appearance = std::move(appearance);
      show();
    });
  }

 private:
  void leave_screen() override {
    NOTIFYICONDATAW data = identity();
    Shell_NotifyIconW(NIM_DELETE, &data);
    window_.destroy();
  }

  NOTIFYICONDATAW identity() const {
    return {.cbSize = sizeof(NOTIFYICONDATAW), .hWnd = window_.handle()};
  }

  // Only the taskbar knows whether it has the icon: it may have started or restarted since, or have
  // been too busy to answer in time.
  void show() {
    const OwnedIcon icon = make_icon(setup_.appearance.icon);
    NOTIFYICONDATAW data = identity();
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kMouseOnIcon;
    data.hIcon = icon.get();
    to_wide(setup_.tooltip).copy(data.szTip, std::size(data.szTip) - 1);
    if (Shell_NotifyIconW(NIM_MODIFY, &data) || Shell_NotifyIconW(NIM_ADD, &data)) {
      KillTimer(window_.handle(), kRetryTimer);
    } else {
      SetTimer(window_.handle(), kRetryTimer, kRetryPauseMs, nullptr);
    }
  }

  std::optional<LRESULT> on_message(UINT message, WPARAM, LPARAM mouse_message) {
    if (message == taskbar_created_ || message == WM_TIMER) {
      show();
    } else if (message == kMouseOnIcon) {
      if (mouse_message == WM_LBUTTONUP) setup_.on_left_click();
      if (mouse_message == WM_RBUTTONUP) run_menu();
    } else if (message != WM_CLOSE) {
      return std::nullopt;
    }
    return 0;
  }

  void run_menu() {
    std::vector<MenuEntry> commands;
    const Owned<HMENU, DestroyMenu> menu(build_menu(setup_.appearance.menu, commands));
    POINT cursor{};
    GetCursorPos(&cursor);
    // A menu closes at a click elsewhere only when its window is in the foreground, and opens a
    // second time only after that window has had another message.
    SetForegroundWindow(window_.handle());
    const int command =
        TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_BOTTOMALIGN, cursor.x,
                       cursor.y, 0, window_.handle(), nullptr);
    PostMessageW(window_.handle(), WM_NULL, 0, 0);
    if (command <= 0) return;
    const MenuEntry& chosen = commands[command - 1];
    if (chosen.returns_focus) focus_uppermost_application();
    setup_.on_menu_entry(chosen.id);
  }

  const UINT taskbar_created_ = RegisterWindowMessageW(L"TaskbarCreated");
  TraySetup setup_;
  NativeWindow window_;
};

}  // namespace

Result<std::unique_ptr<TrayIcon>> open_tray_icon(std::shared_ptr<EventLoop> loop, TraySetup setup) {
  auto icon = std::make_unique<NotifyIcon>(std::move(loop), std::move(setup));
  if (const auto opened = icon->open(); !opened) return std::unexpected(opened.error());
  return icon;
}

}  // namespace mirel

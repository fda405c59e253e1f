#include "platform/windows/icon_pixels.h"
#include "platform/windows/services.h"

#include <shellapi.h>

#include <algorithm>
#include <mutex>

#include "core/base/files.h"

namespace mirel {
namespace {

constexpr int kTitleUnits = 512;
constexpr int kClassNameUnits = 128;
constexpr DWORD kImagePathUnits = 1024;
constexpr UINT kIconAnswerTimeOutMs = 120;

HWND handle_of(WindowId window) { return reinterpret_cast<HWND>(window); }

template <int kUnits>
std::string read_window_text(HWND window, int(WINAPI* read)(HWND, LPWSTR, int)) {
  wchar_t text[kUnits];
  const std::size_t length = std::max(read(window, text, kUnits), 0);
  return native_to_utf8({text, length});
}

DWORD process_of(HWND window) {
  DWORD process_id = 0;
  GetWindowThreadProcessId(window, &process_id);
  return process_id;
}

BOOL CALLBACK collect_child(HWND child, LPARAM list) {
  reinterpret_cast<std::vector<ChildWindow>*>(list)->push_back(
      {.id = reinterpret_cast<WindowId>(child),
       .process_id = process_of(child),
       .class_name = read_window_text<kClassNameUnits>(child, GetClassNameW)});
  return TRUE;
}

// It belongs to the window, and is not ours to destroy.
HICON icon_of(HWND window) {
  for (const WPARAM size : {ICON_BIG, ICON_SMALL2}) {
    DWORD_PTR icon = 0;
    const bool answered = SendMessageTimeoutW(window, WM_GETICON, size, 0, SMTO_ABORTIFHUNG,
                                              kIconAnswerTimeOutMs, &icon);
    if (answered && icon) return reinterpret_cast<HICON>(icon);
  }
  for (const int size : {GCLP_HICON, GCLP_HICONSM}) {
    if (const ULONG_PTR icon = GetClassLongPtrW(window, size)) return reinterpret_cast<HICON>(icon);
  }
  return nullptr;
}

class SystemForeground final : public Foreground {
 public:
  std::optional<WindowId> foreground_window() override {
    const HWND window = GetForegroundWindow();
    return window ? std::optional(reinterpret_cast<WindowId>(window)) : std::nullopt;
  }

  std::string title(WindowId window) override {
    return read_window_text<kTitleUnits>(handle_of(window), GetWindowTextW);
  }

  std::uint32_t process_id(WindowId window) override { return process_of(handle_of(window)); }

  std::optional<ProcessImage> query_process_image(std::uint32_t process_id) override {
    if (process_id == 0) return std::nullopt;
    const OwnedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
    wchar_t text[kImagePathUnits];
    DWORD length = kImagePathUnits;
    if (!process || !QueryFullProcessImageNameW(process.get(), 0, text, &length)) {
      return std::nullopt;
    }
    const fs::path path(std::wstring_view(text, length));
    if (!path.has_filename()) return std::nullopt;
    return ProcessImage{path_to_utf8(path.filename()), path_to_utf8(path)};
  }

  std::vector<ChildWindow> child_windows(WindowId window) override {
    std::vector<ChildWindow> children;
    EnumChildWindows(handle_of(window), collect_child, reinterpret_cast<LPARAM>(&children));
    return children;
  }

  std::optional<IconBitmap> window_icon(WindowId window) override {
    const HICON icon = icon_of(handle_of(window));
    return icon ? read_icon(icon) : std::nullopt;
  }

  std::optional<IconBitmap> executable_icon(const std::string& exe_path) override {
    const std::lock_guard lock(shell_mutex_);
    const ComApartment apartment(ComApartment::SingleThreaded);
    SHFILEINFOW file{};
    if (!SHGetFileInfoW(to_wide(exe_path).c_str(), 0, &file, sizeof file, SHGFI_ICON)) {
      return std::nullopt;
    }
    const OwnedIcon icon(file.hIcon);
    return icon ? read_icon(icon.get()) : std::nullopt;
  }

 private:
  // The shell's icon lookup fails when two threads are the first to use it.
  std::mutex shell_mutex_;
};

}  // namespace

std::unique_ptr<Foreground> make_foreground() { return std::make_unique<SystemForeground>(); }

}  // namespace mirel

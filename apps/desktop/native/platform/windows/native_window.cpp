#include "platform/windows/native_window.h"

#include "core/base/log.h"

namespace mirel {
namespace {

constexpr wchar_t kClassName[] = L"MirelWindow";
constexpr WORD kIconResource = 32512;
constexpr int kFallbackIconSide = 32;

HICON load_default_icon() {
  const auto side = [](int metric) {
    const int pixels = GetSystemMetrics(metric);
    return pixels > 0 ? pixels : kFallbackIconSide;
  };
  const HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource),
                                 IMAGE_ICON, side(SM_CXICON), side(SM_CYICON), 0);
  if (!icon) {
    kAppLog.warn("failed to load the default window icon from the application icon resource: {}",
                 last_error_text());
  }
  return static_cast<HICON>(icon);
}

ATOM register_class(WNDPROC procedure) {
  // Windows finds the small icon in the resource that the large one came from.
  const WNDCLASSEXW window_class{.cbSize = sizeof window_class,
                                 .lpfnWndProc = procedure,
                                 .hInstance = GetModuleHandleW(nullptr),
                                 .hIcon = load_default_icon(),
                                 .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                                 .lpszClassName = kClassName};
  return RegisterClassExW(&window_class);
}

}  // namespace

Result<> NativeWindow::create(const Shape& shape, Handler handler) {
  [[maybe_unused]] static const ATOM registered = register_class(procedure);
  const auto [x, y, width, height] = shape.bounds;
  handle_ = CreateWindowExW(shape.extended_style, kClassName, shape.title.c_str(), shape.style, x,
                            y, width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!handle_) return failure("cannot create a window: {}", last_error_text());
  exists_ = true;
  handler_ = std::move(handler);
  SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  return {};
}

void NativeWindow::destroy() {
  if (!std::exchange(exists_, false)) return;
  SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
  DestroyWindow(handle_);
}

LRESULT CALLBACK NativeWindow::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  std::optional<LRESULT> answer;
  if (auto* self = reinterpret_cast<NativeWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
    call_from_system([&] { answer = self->handler_(message, wparam, lparam); });
  }
  return answer ? *answer : DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace mirel

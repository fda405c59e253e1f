#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/base/result.h"
#include "platform/screen.h"
#include "platform/windows/win32.h"

namespace mirel {

// A top-level window whose messages go to a function. Created and destroyed on the main thread.
class NativeWindow {
 public:
  // Answering nothing leaves the message to Windows. Only messages that come after the creation and
  // before the destruction arrive here.
  using Handler = std::function<std::optional<LRESULT>(UINT message, WPARAM, LPARAM)>;

  // As it is by default, the window is never seen but does hear the system's broadcasts.
  struct Shape {
    std::wstring title;
    DWORD style = WS_POPUP;
    DWORD extended_style = WS_EX_TOOLWINDOW;
    Rect bounds;
  };

  NativeWindow() = default;
  NativeWindow(const NativeWindow&) = delete;
  ~NativeWindow() { destroy(); }

  Result<> create(const Shape& shape, Handler handler);
  void destroy();

  // Callable from any thread. It stays the same after `destroy`, when calls with it fail.
  HWND handle() const { return handle_; }

 private:
  static LRESULT CALLBACK procedure(HWND, UINT message, WPARAM, LPARAM);

  HWND handle_ = nullptr;
  bool exists_ = false;
  Handler handler_;
};

}  // namespace mirel

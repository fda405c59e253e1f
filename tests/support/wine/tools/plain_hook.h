// A low-level keyboard hook that does only what it is told. Unlike the program's it is never put in
// place anew, so it keeps its place among the hooks: Windows asks the newest one first.
#pragma once

#include <functional>
#include <future>
#include <thread>

#include "platform/windows/real_key.h"

namespace mirel {

class PlainHook {
 public:
  // Runs on the hook's own thread. True swallows the event.
  using Handler = std::function<bool(KeyToken key, bool down)>;

  // Returns once the hook is in place.
  explicit PlainHook(Handler handler) {
    std::promise<DWORD> started;
    auto thread_id = started.get_future();
    thread_ = std::jthread([handler = std::move(handler), &started] {
      handler_ = &handler;
      const Owned<HHOOK, UnhookWindowsHookEx> hook(
          SetWindowsHookExW(WH_KEYBOARD_LL, procedure, nullptr, 0));
      MSG queue_made;  // so that the thread's queue exists before anyone posts to it
      PeekMessageW(&queue_made, nullptr, 0, 0, PM_NOREMOVE);
      started.set_value(GetCurrentThreadId());
      for (MSG message; GetMessageW(&message, nullptr, 0, 0) > 0;) DispatchMessageW(&message);
    });
    thread_id_ = thread_id.get();
  }
  PlainHook(const PlainHook&) = delete;
  ~PlainHook() { PostThreadMessageW(thread_id_, WM_QUIT, 0, 0); }

 private:
  static LRESULT CALLBACK procedure(int code, WPARAM message, LPARAM record) {
    const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(record);
    const auto key = code >= 0 && event ? real_key_of(*event) : std::nullopt;
    const bool is_key = message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_KEYUP ||
                        message == WM_SYSKEYUP;
    if (key && is_key && (*handler_)(*key, !(event->flags & LLKHF_UP))) return 1;
    return CallNextHookEx(nullptr, code, message, record);
  }

  inline static thread_local const Handler* handler_ = nullptr;
  DWORD thread_id_ = 0;
  std::jthread thread_;
};

}  // namespace mirel

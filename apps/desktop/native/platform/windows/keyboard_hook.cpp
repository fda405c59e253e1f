#include <thread>

#include "core/base/log.h"
#include "platform/windows/real_key.h"
#include "platform/windows/services.h"

namespace mirel {
namespace {

constexpr Log kLog{"mirel_desktop_lib::hotkey::win_hook"};

// Windows hands the hook procedure nothing of ours, but always calls it on the installing thread.
thread_local const KeyboardHook::Handler* thread_handler = nullptr;

bool should_swallow(WPARAM message, const KBDLLHOOKSTRUCT& event) {
  const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  if (!down && message != WM_KEYUP && message != WM_SYSKEYUP) return false;
  const auto key = real_key_of(event);
  return key && (*thread_handler)(*key, down);
}

LRESULT CALLBACK low_level_keyboard_proc(int code, WPARAM message, LPARAM record) {
  const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(record);
  bool swallow = false;
  if (code >= 0 && event) call_from_system([&] { swallow = should_swallow(message, *event); });
  return swallow ? 1 : CallNextHookEx(nullptr, code, message, record);
}

// Windows calls the hook from inside `PeekMessageW`.
void pump_messages_until(HANDLE stop) {
  constexpr DWORD kMessageArrived = WAIT_OBJECT_0 + 1;
  do {
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) DispatchMessageW(&message);
  } while (MsgWaitForMultipleObjects(1, &stop, FALSE, INFINITE, QS_ALLINPUT) == kMessageArrived);
}

void keyboard_hook_thread(const KeyboardHook::Handler& handler, HANDLE stop) {
  set_thread_name("mirel-ll-keyboard-hook");
  // Every key of the desktop waits for this thread, and Windows silently removes a hook that keeps
  // answering late, as it would on a busy machine.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
  thread_handler = &handler;

  const Owned<HHOOK, UnhookWindowsHookEx> hook(
      SetWindowsHookExW(WH_KEYBOARD_LL, low_level_keyboard_proc, nullptr, 0));
  if (!hook) return kLog.error("Failed to install Windows WH_KEYBOARD_LL hook");
  pump_messages_until(stop);
}

class LowLevelHook final : public KeyboardHook {
 public:
  ~LowLevelHook() override { SetEvent(stop_.get()); }

  void start(Handler handler) override try {
    thread_ = std::jthread(keyboard_hook_thread, std::move(handler), stop_.get());
  } catch (const std::system_error&) {
    // The tray, the studio and the pill can still start a dictation.
  }

  void set_swallowable_keys(std::vector<KeyToken>) override {}

 private:
  const OwnedHandle stop_ = make_event();
  std::jthread thread_;
};

}  // namespace

std::unique_ptr<KeyboardHook> make_keyboard_hook() { return std::make_unique<LowLevelHook>(); }

}  // namespace mirel

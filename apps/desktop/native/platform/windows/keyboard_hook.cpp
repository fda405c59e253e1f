#include <algorithm>
#include <chrono>
#include <cstdint>
#include <future>
#include <optional>
#include <thread>

#include "core/base/log.h"
#include "platform/held_keys.h"
#include "platform/windows/hook_events.h"
#include "platform/windows/input_access.h"
#include "platform/windows/keyboard_repeat.h"
#include "platform/windows/real_key.h"
#include "platform/windows/services.h"

namespace mirel {
namespace {

constexpr Log kLog{"mirel_desktop_lib::hotkey::win_hook"};

// While keys are held, the hook looks this often for releases that it missed, whatever the keys
// that it hears meanwhile: a held key repeats its press faster than that.
constexpr auto kLookInterval = 100ms;
constexpr std::chrono::seconds kLongestInstall{5};

// Windows hands the hook procedure nothing of ours, but always calls it on the installing thread.
thread_local const KeyboardHook::Handler* thread_handler = nullptr;
thread_local HeldKeys held_keys;
// Windows removes a hook without a word, and one put in place anew costs nothing.
thread_local bool hook_may_be_gone = false;

bool should_swallow(WPARAM message, const KBDLLHOOKSTRUCT& event) {
  const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  if (!down && message != WM_KEYUP && message != WM_SYSKEYUP) return false;
  const auto key = real_key_of(event);
  return key && (*thread_handler)(*key, down);
}

LRESULT CALLBACK low_level_keyboard_proc(int code, WPARAM message, LPARAM record) {
  const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(record);
  if (code < 0 || !event) return CallNextHookEx(nullptr, code, message, record);
  bool swallow = false;
  call_from_system([&] { swallow = should_swallow(message, *event); });
  const LRESULT answer = swallow ? 1 : CallNextHookEx(nullptr, code, message, record);
  note_hook_event(held_keys, *event, answer != 0, std::chrono::steady_clock::now());
  hook_may_be_gone |= answered_late(*event, GetTickCount());
  return answer;
}

using Hook = Owned<HHOOK, UnhookWindowsHookEx>;

// The old hook goes first, or both would hear the events in between.
void install(Hook& hook) {
  hook.reset();
  hook.reset(SetWindowsHookExW(WH_KEYBOARD_LL, low_level_keyboard_proc, nullptr, 0));
  held_keys.note_hook_installed(std::chrono::steady_clock::now());
}

// A key that is out of reach counts as released, or push-to-talk would leave the microphone on.
void report_missed_releases() {
  const auto is_down = [](HeldKeys::Code code) { return GetAsyncKeyState(code) < 0; };
  const bool out_of_reach = another_desktop_has_the_input() || foreground_window_outranks_us();
  if (out_of_reach) {
    for (const KeyToken key : held_keys.take_all()) (*thread_handler)(key, false);
    return;
  }
  held_keys.set_repeat(system_key_repeat());
  const auto found = held_keys.look(is_down, std::chrono::steady_clock::now());
  for (const KeyToken key : found.released) (*thread_handler)(key, false);
  hook_may_be_gone |= found.hook_may_be_gone;
}

// How long to wait for `deadline`, which may be none.
DWORD milliseconds_until(std::optional<Instant> deadline) {
  if (!deadline) return INFINITE;
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
  return static_cast<DWORD>(std::max<std::int64_t>(left.count(), 0));
}

// Looks when it is time to, and says when to look next: while keys are held, and never otherwise.
std::optional<Instant> look_when_due(std::optional<Instant> next_look) {
  const Instant now = std::chrono::steady_clock::now();
  if (next_look && now >= *next_look) {
    call_from_system(report_missed_releases);
    next_look.reset();
  }
  if (held_keys.empty()) return std::nullopt;
  return next_look ? next_look : now + kLookInterval;
}

// Windows calls the hook from inside `PeekMessageW`.
void pump_messages_until(HANDLE stop, Hook& hook) {
  constexpr DWORD kMessageArrived = WAIT_OBJECT_0 + 1;
  std::optional<Instant> next_look;
  for (DWORD woken = kMessageArrived; woken == kMessageArrived || woken == WAIT_TIMEOUT;) {
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) DispatchMessageW(&message);
    next_look = look_when_due(next_look);
    if (std::exchange(hook_may_be_gone, false)) {
      install(hook);
      if (!hook) kLog.error("Failed to install Windows WH_KEYBOARD_LL hook anew");
    }
    woken = MsgWaitForMultipleObjects(1, &stop, FALSE, milliseconds_until(next_look), QS_ALLINPUT);
  }
}

void keyboard_hook_thread(const KeyboardHook::Handler& handler, HANDLE stop,
                          std::promise<void> installed) {
  set_thread_name("mirel-ll-keyboard-hook");
  // Every key of the desktop waits for this thread, and Windows silently removes a hook that keeps
  // answering late, as it would on a busy machine.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
  thread_handler = &handler;

  Hook hook;
  install(hook);
  installed.set_value();
  if (!hook) return kLog.error("Failed to install Windows WH_KEYBOARD_LL hook");
  pump_messages_until(stop, hook);
}

class LowLevelHook final : public KeyboardHook {
 public:
  ~LowLevelHook() override { SetEvent(stop_.get()); }

  // Returns once the hook is in place, so that a key pressed as soon as the program has started
  // is heard, unless installing it takes unreasonably long.
  void start(Handler handler) override try {
    std::promise<void> installed;
    const std::future<void> done = installed.get_future();
    thread_ =
        std::jthread(keyboard_hook_thread, std::move(handler), stop_.get(), std::move(installed));
    if (done.wait_for(kLongestInstall) == std::future_status::timeout) {
      kLog.warn("The keyboard hook was not in place after {} s", kLongestInstall.count());
    }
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

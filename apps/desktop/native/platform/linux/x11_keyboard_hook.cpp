// X11 has no keyboard hook, so two things make one. Raw events report every key with the device it
// came from, but cannot stop it. A passive grab of a key can: its press freezes the keyboard until
// we either replay the press for the window or keep it.
#include <algorithm>
#include <array>

#include "core/base/log.h"
#include "platform/linux/services.h"
#include "platform/linux/x11_event_thread.h"
#include "platform/linux/x11_input_event_mask.h"
#include "platform/linux/x11_keymap.h"

#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

namespace mirel {
namespace {

constexpr Log kLog{"mirel_desktop_lib::hotkey::x11_hook"};

// The device that merges all keyboards. A grab must name it: one for "all master devices" would
// freeze the pointer instead.
constexpr int kCoreKeyboard = 3;

class X11KeyboardHook final : public KeyboardHook {
 public:
  explicit X11KeyboardHook(XConnection x) : x_(std::move(x)) {}

  void start(Handler handler) override {
    thread_.call([&] { watch(std::move(handler)); });
  }

  void set_swallowable_keys(std::vector<KeyToken> keys) override {
    thread_.post([this, keys = std::move(keys)] {
      swallowable_ = keys;
      update_grabs();
    });
  }

 private:
  void watch(Handler handler) {
    synthetic_keyboards_ = synthetic_keyboards(x_);
    int unused = 0;
    if (synthetic_keyboards_.empty() ||
        !XkbQueryExtension(x_.display(), &unused, &layout_event_, &unused, nullptr, nullptr)) {
      kLog.error("Failed to watch the keyboard: the X server lacks XInput 2.2, XTest or XKB");
      return;
    }
    handler_ = std::move(handler);

    InputEventMask raw_keys(XIAllDevices, {XI_RawKeyPress, XI_RawKeyRelease});
    XISelectEvents(x_.display(), x_.root(), raw_keys.get(), 1);
    constexpr unsigned kLayoutChanges = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
    XkbSelectEvents(x_.display(), XkbUseCoreKbd, kLayoutChanges, kLayoutChanges);
    XSelectInput(x_.display(), x_.root(), PropertyChangeMask);
    read_layout();
    follow_active_window();
  }

  void on_event(XEvent& event) {
    if (event.type == GenericEvent && XGetEventData(x_.display(), &event.xcookie)) {
      if (event.xcookie.evtype == XI_KeyPress) {
        on_grabbed_press(*static_cast<XIDeviceEvent*>(event.xcookie.data));
      } else {
        on_raw_key(*static_cast<XIRawEvent*>(event.xcookie.data));
      }
      XFreeEventData(x_.display(), &event.xcookie);
    } else if (event.type == PropertyNotify) {
      if (event.xproperty.atom == x_.atom("_NET_ACTIVE_WINDOW")) follow_active_window();
    } else if (event.type == layout_event_) {
      // Typing causes these in bursts, and reading the layout once is enough.
      while (XCheckTypedEvent(x_.display(), layout_event_, &event)) {
      }
      read_layout();
      update_grabs();
    }
  }

  // Every key is reported twice: by its own device, and by the core keyboard. Only the first
  // report also arrives while we hold a grab.
  void on_raw_key(const XIRawEvent& event) {
    if (event.deviceid != event.sourceid || is_synthetic(event.sourceid)) return;
    const auto key = static_cast<KeyCode>(event.detail);
    const bool down = event.evtype == XI_RawKeyPress;
    const bool swallow = tokens_[key] && handler_(*tokens_[key], down);
    if (!down) return;

    swallowed_[key] = swallow;
    // From now on the desktop takes the key to be up: it does not repeat, it modifies nothing that
    // is typed meanwhile, and its real release goes nowhere but to us.
    if (swallow) XTestFakeKeyEvent(x_.display(), key, False, CurrentTime);
  }

  // The keyboard is frozen, and each path thaws it. After a kept press the grab ends by itself with
  // the release that `on_raw_key` sent; a press that slips in before that comes here too.
  void on_grabbed_press(const XIDeviceEvent& event) {
    const auto key = static_cast<KeyCode>(event.detail);
    const bool keep = swallowed_[key] && !is_synthetic(event.sourceid);
    XIAllowEvents(x_.display(), event.deviceid, keep ? XISyncDevice : XIReplayDevice, CurrentTime);
    // The server toggles the lock before it asks anyone.
    if (keep && tokens_[key] == KeyToken{KeyKind::CapsLock}) {
      XkbLockModifiers(x_.display(), XkbUseCoreKbd, LockMask, event.mods.locked & LockMask);
    }
  }

  bool is_synthetic(int device) const { return std::ranges::count(synthetic_keyboards_, device); }

  void read_layout() {
    const Keymap keymap(x_, XkbUseCoreKbd);
    for (const KeyCode key : keymap.keys()) tokens_[key] = keymap.token(key);
  }

  // Grabs on the root window would shadow the window manager's shortcuts with the same keys, and
  // take the focus from the active window for a moment at every press.
  void follow_active_window() {
    const ::Window window = x_.active_window().value_or(x_.root());
    if (window != grab_window_) set_grabs({});
    // The same id may belong to a new window by now, and the grabs went with the old one.
    grabbed_.reset();
    grab_window_ = window;
    update_grabs();
  }

  void update_grabs() {
    KeyCodeSet wanted;
    for (std::size_t key = 0; key < kKeyCodeCount; ++key) {
      wanted[key] = tokens_[key] && std::ranges::count(swallowable_, *tokens_[key]);
    }
    set_grabs(wanted);
  }

  void set_grabs(const KeyCodeSet& wanted) {
    if (grab_window_ == None) return;
    InputEventMask presses(kCoreKeyboard, {XI_KeyPress});
    for (int key = 0; key < std::ssize(tokens_); ++key) {
      if (wanted[key] == grabbed_[key]) continue;
      XIGrabModifiers any{.modifiers = static_cast<int>(XIAnyModifier)};
      if (wanted[key]) {
        XIGrabKeycode(x_.display(), kCoreKeyboard, key, grab_window_, XIGrabModeSync,
                      XIGrabModeAsync, False, presses.get(), 1, &any);
      } else {
        XIUngrabKeycode(x_.display(), kCoreKeyboard, key, grab_window_, 1, &any);
      }
    }
    grabbed_ = wanted;
  }

  XConnection x_;
  Handler handler_;
  std::vector<int> synthetic_keyboards_;
  int layout_event_ = -1;
  std::array<std::optional<KeyToken>, kKeyCodeCount> tokens_;
  std::vector<KeyToken> swallowable_;
  ::Window grab_window_ = None;
  KeyCodeSet grabbed_;
  KeyCodeSet swallowed_;  // what the handler said to each key's latest press
  XEventThread thread_{"mirel-ll-keyboard-hook", x_, [this](XEvent& event) { on_event(event); }};
};

}  // namespace

Result<std::unique_ptr<KeyboardHook>> open_x11_keyboard_hook() {
  return open_with_connection<X11KeyboardHook>();
}

}  // namespace mirel

#include <algorithm>
#include <array>
#include <mutex>
#include <thread>

#include "platform/linux/services.h"
#include "platform/linux/x11_spare_keys.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace mirel {
namespace {

// How long a busy program may take to read the keys that it was sent.
constexpr auto kCatchUpPatience = 2s;
// What a program gets for the same if it cannot be asked.
constexpr auto kCatchUpGuess = 60ms;

constexpr KeySym kUnicodeSymbols = 0x01000000;

// The first is the one to press.
std::vector<KeySym> symbols_of(VirtualKey key) {
  switch (key) {
    case VirtualKey::Control: return {XK_Control_L, XK_Control_R};
    case VirtualKey::LeftControl: return {XK_Control_L};
    case VirtualKey::RightControl: return {XK_Control_R};
    case VirtualKey::Alt: return {XK_Alt_L, XK_Alt_R, XK_ISO_Level3_Shift};
    case VirtualKey::LeftAlt: return {XK_Alt_L};
    case VirtualKey::RightAlt: return {XK_Alt_R, XK_ISO_Level3_Shift};
    case VirtualKey::Shift: return {XK_Shift_L, XK_Shift_R};
    case VirtualKey::LeftShift: return {XK_Shift_L};
    case VirtualKey::RightShift: return {XK_Shift_R};
    case VirtualKey::LeftSuper: return {XK_Super_L};
    case VirtualKey::RightSuper: return {XK_Super_R};
    case VirtualKey::Return: return {XK_Return};
    case VirtualKey::Backspace: return {XK_BackSpace};
    case VirtualKey::V: return {XK_v};
  }
  std::unreachable();
}

KeySym symbol_of(const InputEvent& event) {
  if (event.kind != InputEvent::Character) return symbols_of(event.key).front();
  const char32_t character = event.character;
  if (character == U'\t') return XK_Tab;
  const bool is_latin1 =
      (character >= 0x20 && character < 0x7F) || (character >= 0xA0 && character <= 0xFF);
  return is_latin1 ? character : kUnicodeSymbols + character;
}

struct Stroke {
  KeyCode key;
  bool shifted = false;
};

using Strokes = std::map<KeySym, Stroke>;

class X11SyntheticInput final : public SyntheticInput {
 public:
  explicit X11SyntheticInput(XConnection x) : x_(std::move(x)) {}

  Result<> send(std::span<const InputEvent> events) override {
    const std::lock_guard lock(mutex_);
    if (keyboards_.empty()) return failure("the X server takes no synthetic input");
    x_.discard_events();

    // Each device has a layout of its own, and the one of the device that types is what counts.
    const Keymap keymap(x_, keyboards_.front());
    XkbStateRec state{};
    XkbGetState(x_.display(), XkbUseCoreKbd, &state);
    spare_keys_.find_in(keymap);
    const Strokes layout = strokes_in(keymap, state.group);
    const auto in_layout = [&](const InputEvent& event) { return !needs_spare_key(event, layout); };
    if (spare_keys_.count() == 0 && !std::ranges::all_of(events, in_layout)) {
      return failure("the keyboard layout has no room for other characters");
    }

    lift_modifiers(keymap);
    const unsigned caps_lock = state.locked_mods & LockMask;
    if (caps_lock) XkbLockModifiers(x_.display(), XkbUseCoreKbd, LockMask, 0);
    while (!events.empty()) events = events.subspan(send_run(events, layout));
    if (caps_lock) XkbLockModifiers(x_.display(), XkbUseCoreKbd, LockMask, LockMask);
    XSync(x_.display(), False);
    return {};
  }

  bool is_down(VirtualKey modifier) override {
    const std::lock_guard lock(mutex_);
    const KeyCodeSet down = keys_down();
    if (down.none()) return false;
    const Keymap keymap(x_, XkbUseCoreKbd);
    return std::ranges::any_of(keymap.keys(), [&](KeyCode key) {
      return down[key] && std::ranges::count(symbols_of(modifier), keymap.symbol(key));
    });
  }

 private:
  static bool needs_spare_key(const InputEvent& event, const Strokes& layout) {
    return event.kind != InputEvent::KeyUp && !layout.contains(symbol_of(event));
  }

  Strokes strokes_in(const Keymap& keymap, int group) const {
    Strokes strokes;
    for (const KeyCode key : keymap.keys()) {
      if (spare_keys_.contains(key)) continue;
      strokes.emplace(keymap.symbol(key, 0, group), Stroke{key});
      strokes.emplace(keymap.symbol(key, ShiftMask, group), Stroke{key, true});
    }
    return strokes;
  }

  KeyCodeSet keys_down() const {
    std::array<char, kKeyCodeCount / 8> bits{};
    XQueryKeymap(x_.display(), bits.data());
    KeyCodeSet down;
    for (std::size_t key = 0; key < down.size(); ++key) down[key] = (bits[key / 8] >> key % 8) & 1;
    return down;
  }

  // A held push-to-talk modifier would turn the text into shortcuts. It is not pressed again
  // afterwards: had the user let go in between, it would stay down for good.
  void lift_modifiers(const Keymap& keymap) {
    const KeyCodeSet down = keys_down();
    for (const KeyCode key : keymap.keys()) {
      if (down[key] && keymap.is_modifier(key)) set_key(key, false);
    }
  }

  // Sends as many of the events as the spare keys suffice for, and returns their number.
  std::size_t send_run(std::span<const InputEvent> events, Strokes strokes) {
    std::set<KeySym> foreign;
    std::size_t length = 0;
    for (; length < events.size(); ++length) {
      if (!needs_spare_key(events[length], strokes)) continue;
      const KeySym symbol = symbol_of(events[length]);
      if (foreign.size() == spare_keys_.count() && !foreign.contains(symbol)) break;
      foreign.insert(symbol);
    }
    for (const auto& [symbol, key] : spare_keys_.assign(foreign, [this] { await_target(); })) {
      strokes[symbol] = {key};
    }
    for (const InputEvent& event : events.first(length)) send_event(event, strokes);
    await_delivery();
    return length;
  }

  void send_event(const InputEvent& event, const Strokes& strokes) {
    const auto found = strokes.find(symbol_of(event));
    if (found == strokes.end()) return;
    const auto [key, shifted] = found->second;
    if (event.kind != InputEvent::Character) return set_key(key, event.kind == InputEvent::KeyDown);

    if (shifted) send_event(InputEvent::down(VirtualKey::Shift), strokes);
    set_key(key, true);
    set_key(key, false);
    if (shifted) send_event(InputEvent::up(VirtualKey::Shift), strokes);
  }

  void set_key(KeyCode key, bool down) {
    XTestFakeKeyEvent(x_.display(), key, down, CurrentTime);
    released_[key] = !down;
  }

  // A key that is part of a hotkey freezes the keyboard until the hook has let it pass. The events
  // behind it wait in the server, and the key counts as down until they have all gone out.
  void await_delivery() {
    const Instant deadline = deadline_in(kCatchUpPatience);
    while ((keys_down() & released_).any() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(1ms);
    }
    released_.reset();
  }

  // A program answers a ping only after the events that it was sent earlier.
  void await_target() {
    const ::Window target = x_.active_window().value_or(None);
    const Atom protocols = x_.atom("WM_PROTOCOLS");
    const Atom ping = x_.atom("_NET_WM_PING");
    if (!std::ranges::count(x_.numbers(target, protocols), ping)) {
      return std::this_thread::sleep_for(kCatchUpGuess);
    }

    const long stamp = ++pings_sent_;
    XEvent request{.xclient = {.type = ClientMessage,
                               .window = target,
                               .message_type = protocols,
                               .format = 32,
                               .data = {.l = {long(ping), stamp, long(target)}}}};
    XSelectInput(x_.display(), x_.root(), SubstructureNotifyMask);
    XSendEvent(x_.display(), target, False, NoEventMask, &request);
    const Instant deadline = deadline_in(kCatchUpPatience);
    while (const auto event = x_.next_event(deadline)) {
      const long* answer = event->xclient.data.l;
      if (event->type == ClientMessage && answer[0] == long(ping) && answer[1] == stamp) break;
    }
    XSelectInput(x_.display(), x_.root(), NoEventMask);
  }

  std::mutex mutex_;
  XConnection x_;
  std::vector<int> keyboards_ = synthetic_keyboards(x_);
  SpareKeys spare_keys_{x_};
  KeyCodeSet released_;  // since the last `await_delivery`
  long pings_sent_ = 0;
};

}  // namespace

Result<std::unique_ptr<SyntheticInput>> open_x11_synthetic_input() {
  return open_with_connection<X11SyntheticInput>();
}

}  // namespace mirel

/*
 * Turns X key codes into key tokens, and finds the devices that XTest types through. A `Keymap`
 * fetches the layout and the key names once, when it is built, and every later answer comes from
 * that copy, so a layout change needs a new object. `token` tries the key's place on the keyboard
 * first and its symbols second. The other queries dereference the copy unchecked, so take key
 * codes from `keys`, which is empty when nothing could be read.
 */
#include "platform/linux/x11_keymap.h"

#include <charconv>
#include <cstring>
#include <span>

#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

namespace mirel {
namespace {

using enum KeyKind;

// clang-format off
constexpr std::pair<KeySym, KeyKind> kKindsBySymbol[] = {
    {XK_Control_L, LeftCtrl}, {XK_Control_R, RightCtrl}, {XK_Alt_L, LeftAlt}, {XK_Alt_R, RightAlt},
    {XK_Shift_L, LeftShift}, {XK_Shift_R, RightShift}, {XK_Super_L, LeftSuper},
    {XK_Super_R, RightSuper}, {XK_space, Space}, {XK_Tab, Tab}, {XK_Return, Enter},
    {XK_KP_Enter, Enter}, {XK_Escape, Escape}, {XK_BackSpace, Backspace}, {XK_Insert, Insert},
    {XK_Delete, Delete}, {XK_Home, Home}, {XK_End, End}, {XK_Page_Up, PageUp},
    {XK_Page_Down, PageDown}, {XK_Up, Up}, {XK_Down, Down}, {XK_Left, Left}, {XK_Right, Right},
    {XK_Caps_Lock, CapsLock}, {XK_grave, Backquote}, {XK_minus, Minus}, {XK_equal, Equal},
    {XK_bracketleft, BracketLeft}, {XK_bracketright, BracketRight}, {XK_backslash, Backslash},
    {XK_semicolon, Semicolon}, {XK_apostrophe, Quote}, {XK_comma, Comma}, {XK_period, Period},
    {XK_slash, Slash},
};
// clang-format on

std::optional<KeyToken> token_of_symbol(KeySym symbol) {
  // The Latin small letters have consecutive symbols, so XK_c becomes 2 + 'A' = 'C'.
  if (symbol >= XK_a && symbol <= XK_z) {
    return KeyToken{Letter, static_cast<std::uint8_t>(symbol - XK_a + 'A')};
  }
  for (const auto& [known, kind] : kKindsBySymbol) {
    if (symbol == known) return KeyToken{kind};
  }
  return std::nullopt;
}

// Some keys keep their identity whatever a layout makes of them: Right Alt is often AltGr, the
// digits may need Shift, and the function keys from F13 on usually stand for media keys.
std::optional<KeyToken> token_of_place(std::string_view name) {
  if (name == "RALT") return KeyToken{RightAlt};
  // The prefix takes two characters and the number the other two, so a shorter name must not get
  // as far as the parsing. Without digits `number` stays 0, which both ranges below refuse.
  if (name.size() != XkbKeyNameLength) return std::nullopt;
  std::uint8_t number = 0;
  std::from_chars(name.data() + 2, name.data() + name.size(), number);
  if (name.starts_with("FK") && number >= 1 && number <= 24) return KeyToken{Function, number};
  // "AE01" gives '1' and "AE10" gives 10 % 10, so '0'. "AE11" is out of range and is left to its
  // symbol.
  if (name.starts_with("AE") && number >= 1 && number <= 10) {
    return KeyToken{Digit, static_cast<std::uint8_t>('0' + number % 10)};
  }
  return std::nullopt;
}

}  // namespace

std::vector<int> synthetic_keyboards(const XConnection& x) {
  int major = 2;
  int minor = 2;
  // The call overwrites both numbers with what the server supports.
  if (XIQueryVersion(x.display(), &major, &minor) != Success || minor < 2) return {};

  int count = 0;
  const std::unique_ptr<XIDeviceInfo, ReleaseWith<XIFreeDeviceInfo>> devices(
      XIQueryDevice(x.display(), XIAllDevices, &count));
  std::vector<int> keyboards;
  for (const XIDeviceInfo& device : std::span(devices.get(), devices ? count : 0)) {
    // The server puts the name of the master device in front, as in "Virtual core XTEST keyboard".
    if (std::string_view(device.name).ends_with("XTEST keyboard")) {
      keyboards.push_back(device.deviceid);
    }
  }
  return keyboards;
}

Keymap::Keymap(const XConnection& x, int device)
    : keyboard_(XkbGetMap(x.display(), XkbAllClientInfoMask, device)) {
  // `token` reads the names without a check, so a layout without them is dropped altogether.
  if (keyboard_ && XkbGetNames(x.display(), XkbKeyNamesMask, keyboard_.get()) != Success) {
    keyboard_.reset();
  }
}

std::vector<KeyCode> Keymap::keys() const {
  if (!keyboard_) return {};
  // The loop counts in `int`: the highest code may be 255, after which a `KeyCode` would wrap to 0
  // and never end.
  std::vector<KeyCode> keys;
  // The lowest code stands for "no key" in many programs.
  for (int key = keyboard_->min_key_code + 1; key <= keyboard_->max_key_code; ++key) {
    keys.push_back(static_cast<KeyCode>(key));
  }
  return keys;
}

bool Keymap::is_blank(KeyCode key) const {
  // A key without symbols can still be mapped to a modifier, and then it is not free.
  return XkbKeyNumGroups(keyboard_, key) == 0 && !is_modifier(key);
}

bool Keymap::is_modifier(KeyCode key) const { return keyboard_->map->modmap[key] != 0; }

KeySym Keymap::symbol(KeyCode key, unsigned modifiers, int group) const {
  KeySym symbol = NoSymbol;
  XkbTranslateKeyCode(keyboard_.get(), key, XkbBuildCoreState(modifiers, group), nullptr, &symbol);
  return symbol;
}

std::optional<KeyToken> Keymap::token(KeyCode key) const {
  const char* name = keyboard_->names->keys[key].name;
  // A name of four characters has no terminator, hence `strnlen`.
  if (const auto token = token_of_place({name, strnlen(name, XkbKeyNameLength)})) return token;
  // Someone who writes another script has the Latin letters in one of the other groups.
  for (int group = 0; group < XkbKeyNumGroups(keyboard_, key); ++group) {
    if (const auto token = token_of_symbol(symbol(key, 0, group))) return token;
  }
  return std::nullopt;
}

}  // namespace mirel

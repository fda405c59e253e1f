/*
 * Translates between key names, key tokens and positions in a `KeySet`. A name is normalized and
 * looked up in the table first; letters, digits and function keys have no row there and are worked
 * out from the name itself. The table's order ranks the modifiers when keys are sorted, whereas
 * the numeric order of `KeyKind` fixes the positions in a set. `key_at` and `index_of` are each
 * other's inverse and must change together.
 */
#include "hotkey/keys.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <tuple>
#include <utility>

#include "core/base/text.h"

namespace mirel {
namespace {

using enum KeyKind;

struct KeyNames {
  KeyKind kind;
  std::string_view display_name;
  // Besides the display name; in the form that `normalize_name` gives.
  std::array<std::string_view, 7> aliases;
};

// The modifiers stand in the order in which a label lists them.
constexpr KeyNames kKeyNames[] = {
    {Ctrl, "Ctrl", {"control", "cmdorctrl", "commandorcontrol"}},
    {LeftCtrl, "Left Ctrl", {"lctrl", "ctrlleft", "leftcontrol", "controlleft"}},
    {RightCtrl, "Right Ctrl", {"rctrl", "ctrlright", "rightcontrol", "controlright"}},
    {Alt, "Alt", {"option"}},
    {LeftAlt, "Left Alt", {"lalt", "altleft", "leftoption", "optionleft"}},
    {RightAlt, "Right Alt", {"ralt", "altgr", "altright", "rightoption", "optionright"}},
    {Shift, "Shift"},
    {LeftShift, "Left Shift", {"lshift", "shiftleft"}},
    {RightShift, "Right Shift", {"rshift", "shiftright"}},
    {Super, "Super", {"meta", "win", "cmd", "command", "os"}},
    {LeftSuper,
     "Left Super",
     {"lwin", "lsuper", "osleft", "leftwin", "metaleft", "leftmeta", "superleft"}},
    {RightSuper,
     "Right Super",
     {"rwin", "rsuper", "osright", "rightwin", "metaright", "rightmeta", "superright"}},
    {Space, "Space", {"spacebar"}},
    {Tab, "Tab"},
    {Enter, "Enter", {"return"}},
    {Escape, "Escape", {"esc"}},
    {Backspace, "Backspace", {"bksp"}},
    {Insert, "Insert", {"ins"}},
    {Delete, "Delete", {"del"}},
    {Home, "Home"},
    {End, "End"},
    {PageUp, "PageUp", {"pgup"}},
    {PageDown, "PageDown", {"pgdn"}},
    {Up, "Up", {"arrowup"}},
    {Down, "Down", {"arrowdown"}},
    {Left, "Left", {"arrowleft"}},
    {Right, "Right", {"arrowright"}},
    {CapsLock, "CapsLock"},
    {Backquote, "`", {"grave", "backquote"}},
    {Minus, "-", {"minus"}},
    {Equal, "=", {"equal", "equals"}},
    {BracketLeft, "[", {"bracketleft"}},
    {BracketRight, "]", {"bracketright"}},
    {Backslash, "\\", {"backslash"}},
    {Semicolon, ";", {"semicolon"}},
    {Quote, "'", {"quote"}},
    {Comma, ",", {"comma"}},
    {Period, ".", {"period"}},
    {Slash, "/", {"slash"}},
};

constexpr std::uint8_t kFunctionKeyCount = 24;

// In a `KeySet`, the keys that are told apart by a character follow the other kinds.
constexpr std::size_t kFirstLetterIndex = std::to_underlying(Super) + 1;
constexpr std::size_t kFirstDigitIndex = kFirstLetterIndex + 26;
// Letters, digits and function keys take 26 + 10 + 24 = 60 positions, so of the 128 bits in a
// `KeySet` at most 68 are left for the kinds before them.
constexpr std::size_t kFirstFunctionIndex = kFirstDigitIndex + 10;

// A kind without a row gives the end of the table, not null. Letter, Digit and Function have none,
// so callers must deal with them before they use the result.
const KeyNames* names_of(KeyKind kind) {
  return std::ranges::find(kKeyNames, kind, &KeyNames::kind);
}

std::string normalize_name(std::string_view name) {
  // A lone "-" is the display name of a key and has to survive the removal of hyphens below.
  // Elsewhere they vanish: "Left-Ctrl" becomes "leftctrl".
  if (trim(name) == "-") return "-";
  std::string normalized;
  while (!name.empty()) {
    const char32_t character = take_character(name);
    if (character == '-' || character == '_' || is_white_space(character)) continue;
    append_character(normalized, character);
  }
  return ascii_lower(normalized);
}

bool is_called(const KeyNames& names, std::string_view name) {
  return name == normalize_name(names.display_name) || std::ranges::count(names.aliases, name) > 0;
}

std::optional<KeyToken> character_key(char character) {
  if (character >= 'a' && character <= 'z') {
    // The name arrives in lower case, but the token holds the capital, which `index_of` and the
    // label rely on.
    return KeyToken{Letter, std::uint8_t(character - 'a' + 'A')};
  }
  if (character >= '0' && character <= '9') return KeyToken{Digit, std::uint8_t(character)};
  return std::nullopt;
}

std::optional<KeyToken> function_key(std::string_view name) {
  if (!name.starts_with('f')) return std::nullopt;
  std::uint8_t number = 0;
  const char* const end = name.data() + name.size();
  // The digits must reach the end of the name, so "f1x" is refused. For "f300", which does not fit
  // a byte, from_chars consumes the digits but leaves `number` at 0, and the range check below
  // refuses it.
  if (std::from_chars(name.data() + 1, end, number).ptr != end) return std::nullopt;
  if (number < 1 || number > kFunctionKeyCount) return std::nullopt;
  return KeyToken{Function, number};
}

KeyToken key_at(std::size_t index) {
  if (index < kFirstLetterIndex) return {KeyKind(index)};
  if (index < kFirstDigitIndex) return {Letter, std::uint8_t('A' + index - kFirstLetterIndex)};
  if (index < kFirstFunctionIndex) return {Digit, std::uint8_t('0' + index - kFirstDigitIndex)};
  return {Function, std::uint8_t(1 + index - kFirstFunctionIndex)};
}

KeySet both(KeyKind left, KeyKind right) {
  KeySet keys;
  keys.insert({left});
  keys.insert({right});
  return keys;
}

}  // namespace

std::optional<KeyToken> key_named(std::string_view name) {
  const std::string normalized = normalize_name(name);
  // Unused alias slots are empty views, so an empty name would match the first row, Ctrl.
  if (normalized.empty()) return std::nullopt;
  for (const KeyNames& names : kKeyNames) {
    if (is_called(names, normalized)) return KeyToken{names.kind};
  }
  // Length tells the two apart: "f" is the letter F and "f5" the function key.
  return normalized.size() == 1 ? character_key(normalized.front()) : function_key(normalized);
}

std::string key_display_name(KeyToken key) {
  if (key.kind == Letter || key.kind == Digit) return std::string(1, char(key.ch));
  if (key.kind == Function) return "F" + std::to_string(key.ch);
  return std::string(names_of(key.kind)->display_name);
}

bool key_order_less(KeyToken a, KeyToken b) {
  const auto rank = [](KeyToken key) {
    // Primary keys share the end of the table as their first rank, which puts them behind the
    // modifiers and leaves their display names to decide. "Space+Right Alt+Ctrl" is sorted into
    // Ctrl, Right Alt, Space.
    return std::tuple(is_primary(key) ? std::end(kKeyNames) : names_of(key.kind),
                      key_display_name(key));
  };
  return rank(a) < rank(b);
}

KeySet KeySet::matching(KeyToken key) {
  // A modifier of either side is stored as its two sided keys and not under its own position, so a
  // set built here can be intersected with one that holds Left Ctrl or Right Ctrl.
  switch (key.kind) {
    case Ctrl: return both(LeftCtrl, RightCtrl);
    case Alt: return both(LeftAlt, RightAlt);
    case Shift: return both(LeftShift, RightShift);
    case Super: return both(LeftSuper, RightSuper);
    default: return KeySet(Bits().set(index_of(key)));
  }
}

KeySet KeySet::modifiers() {
  return matching({Ctrl}) | matching({Alt}) | matching({Shift}) | matching({Super});
}

std::vector<KeyToken> KeySet::keys() const {
  std::vector<KeyToken> keys;
  for (std::size_t index = 0; index < bits_.size(); ++index) {
    if (bits_[index]) keys.push_back(key_at(index));
  }
  return keys;
}

// `ch` must be a capital letter, a digit character or a number from 1 to 24, according to the
// kind. A value outside its range would land on the position of another key.
std::size_t KeySet::index_of(KeyToken key) {
  switch (key.kind) {
    case Letter: return kFirstLetterIndex + (key.ch - 'A');
    case Digit: return kFirstDigitIndex + (key.ch - '0');
    case Function: return kFirstFunctionIndex + (key.ch - 1);
    default: return std::to_underlying(key.kind);
  }
}

}  // namespace mirel

// A key as the hotkeys see it.
#pragma once

#include <cstdint>

namespace mirel {

// clang-format off
enum class KeyKind : std::uint8_t {
  // Modifiers as the keyboard reports them.
  LeftCtrl, RightCtrl, LeftAlt, RightAlt, LeftShift, RightShift, LeftSuper, RightSuper,
  // Primary keys, of which a shortcut has at most one.
  Space, Tab, Enter, Escape, Backspace, Insert, Delete, Home, End, PageUp, PageDown,
  Up, Down, Left, Right, CapsLock, Backquote, Minus, Equal, BracketLeft, BracketRight,
  Backslash, Semicolon, Quote, Comma, Period, Slash, Letter, Digit, Function,
  // Modifiers of either side. Only shortcuts hold these.
  Ctrl, Alt, Shift, Super,
};
// clang-format on

struct KeyToken {
  KeyKind kind;
  // 'A' to 'Z' for a `Letter`, '0' to '9' for a `Digit`, 1 to 24 for a `Function` key, else 0.
  std::uint8_t ch = 0;

  bool operator==(const KeyToken&) const = default;
};

}  // namespace mirel

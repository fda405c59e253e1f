#pragma once

#include <span>

#include "core/base/result.h"

namespace mirel {

// clang-format off
enum class VirtualKey {
  Control, LeftControl, RightControl, Alt, LeftAlt, RightAlt, Shift, LeftShift, RightShift,
  LeftSuper, RightSuper, Return, Backspace, V,
};
// clang-format on

struct InputEvent {
  enum Kind { KeyDown, KeyUp, Character };

  static constexpr InputEvent down(VirtualKey key) { return {KeyDown, key, 0}; }
  static constexpr InputEvent up(VirtualKey key) { return {KeyUp, key, 0}; }
  // Pressed and released, whatever the keyboard layout.
  static constexpr InputEvent typed(char32_t character) { return {Character, {}, character}; }

  Kind kind;
  VirtualKey key;
  char32_t character;

  bool operator==(const InputEvent&) const = default;
};

// Key events for the focused window. Callable from any thread; a call blocks until it is done.
class SyntheticInput {
 public:
  virtual ~SyntheticInput() = default;
  // The events arrive as one block, never mixed with those of another call.
  virtual Result<> send(std::span<const InputEvent> events) = 0;
  // `Control`, `Alt` and `Shift` are down when the key of either side is.
  virtual bool is_down(VirtualKey modifier) = 0;
};

}  // namespace mirel

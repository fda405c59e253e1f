// What the keys of a keyboard stand for.
#pragma once

#include <bitset>
#include <memory>
#include <optional>
#include <vector>

#include "platform/key_token.h"
#include "platform/linux/x11_connection.h"

#include <X11/XKBlib.h>

namespace mirel {

inline constexpr std::size_t kKeyCodeCount = 256;
using KeyCodeSet = std::bitset<kKeyCodeCount>;

// The devices that synthetic keys come from. Empty when the server lacks XTest or XInput 2.2.
std::vector<int> synthetic_keyboards(const XConnection& x);

// A keyboard's layout as it was when it was read.
class Keymap {
 public:
  // Has no keys when the layout cannot be read.
  Keymap(const XConnection& x, int device);

  std::vector<KeyCode> keys() const;
  bool is_blank(KeyCode key) const;
  bool is_modifier(KeyCode key) const;
  // `NoSymbol` when the key gives nothing with these modifiers in this group.
  KeySym symbol(KeyCode key, unsigned modifiers = 0, int group = 0) const;
  std::optional<KeyToken> token(KeyCode key) const;

 private:
  static void release(XkbDescPtr keyboard) { XkbFreeKeyboard(keyboard, 0, True); }

  std::unique_ptr<XkbDescRec, ReleaseWith<release>> keyboard_;
};

}  // namespace mirel

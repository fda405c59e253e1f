#pragma once

#include <functional>
#include <map>
#include <set>

#include "platform/linux/x11_keymap.h"

namespace mirel {

// X11 types keys, not characters. A character that the layout lacks is put on one of the twenty or
// so key codes that the layout leaves blank. It stays there until the key is needed again, because
// a program looks a key up only when it gets round to the event.
class SpareKeys {
 public:
  // Takes over the keys that a killed run left behind.
  explicit SpareKeys(const XConnection& x);
  ~SpareKeys();

  // Call it before the others, since the user may have changed the layout.
  void find_in(const Keymap& keymap);
  std::size_t count() const { return symbols_.size(); }
  bool contains(KeyCode key) const { return symbols_.contains(key); }

  // Gives each of at most `count()` symbols a key. `before_reuse` runs before any key loses the
  // symbol that it had.
  std::map<KeySym, KeyCode> assign(const std::set<KeySym>& symbols,
                                   const std::function<void()>& before_reuse);

 private:
  void put(KeyCode key, KeySym symbol);
  void record() const;

  const XConnection& x_;
  Atom record_name_;
  std::map<KeyCode, KeySym> symbols_;  // `NoSymbol` on a key that is still blank
};

}  // namespace mirel

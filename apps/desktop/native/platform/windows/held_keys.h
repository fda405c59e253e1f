#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "platform/key_token.h"
#include "platform/windows/win32.h"

namespace mirel {

// The keys that the hook has seen go down and not come up. It misses the releases that happen while
// the keyboard is out of its reach (input_access.h), as those of Win+L and Ctrl+Shift+Esc always
// do. A modifier that counted as held from then on would keep both hotkeys from matching.
class HeldKeys {
 public:
  // Takes every event of the hook, and whether any hook has swallowed it.
  void note(const KBDLLHOOKSTRUCT& event, bool swallowed);
  bool empty() const;

  // Both forget the keys that they return.
  std::vector<KeyToken> take_all();
  // Those that Windows knows to be up, having known them to be down: it notes a press only some
  // time after the hooks have seen it, later still on a busy machine. `is_down` is its opinion of
  // a virtual-key code.
  std::vector<KeyToken> take_released(const std::function<bool(int code)>& is_down);

 private:
  struct Slot {
    std::optional<KeyToken> key;
    // Windows takes a key for up, whatever the finger does, when its press was swallowed or a
    // program has sent its release.
    bool windows_knows = false;
    bool windows_has_seen_it_down = false;
  };

  std::vector<KeyToken> take_if(const std::function<bool(int code)>& is_released);

  std::array<Slot, 256> slots_;  // by virtual-key code
};

}  // namespace mirel

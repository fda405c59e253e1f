#include "platform/held_keys.h"

#include <algorithm>
#include <utility>

namespace mirel {

// Every press restarts the wait, repeats included: one that follows a release the hook missed is
// the press of a key that the system has, until it notes it, for up.
void HeldKeys::note_press(Code code, KeyToken key, bool system_sees_it, Instant at) {
  Slot& slot = slots_[code];
  slot.system_sees_it = (slot.key && slot.system_sees_it) || system_sees_it;
  slot.key = key;
  slot.seen_down = false;
  slot.latest_press = at;
}

void HeldKeys::note_release(Code code) { slots_[code] = {}; }

void HeldKeys::note_synthetic_release() {
  for (Slot& slot : slots_) slot.system_sees_it = false;
}

bool HeldKeys::empty() const {
  return std::ranges::none_of(slots_, [](const Slot& slot) { return slot.key.has_value(); });
}

std::vector<KeyToken> HeldKeys::take_all() {
  return take_if([](Slot&, Code) { return true; });
}

std::vector<KeyToken> HeldKeys::take_released(const IsDown& is_down, Instant now) {
  return take_if([&](Slot& slot, Code code) { return is_released(slot, code, is_down, now); });
}

bool HeldKeys::is_released(Slot& slot, Code code, const IsDown& is_down, Instant now) {
  if (!slot.system_sees_it) return false;
  if (is_down(code)) {
    slot.seen_down = true;
    return false;
  }
  return slot.seen_down || now - slot.latest_press >= kLongestNotingDelay;
}

std::vector<KeyToken> HeldKeys::take_if(const std::function<bool(Slot& slot, Code code)>& is_gone) {
  std::vector<KeyToken> keys;
  for (std::size_t code = 0; code < slots_.size(); ++code) {
    Slot& slot = slots_[code];
    if (slot.key && is_gone(slot, static_cast<Code>(code))) {
      keys.push_back(*std::exchange(slot, {}).key);
    }
  }
  return keys;
}

}  // namespace mirel

#include "platform/windows/held_keys.h"

#include <algorithm>
#include <utility>

#include "platform/windows/real_key.h"

namespace mirel {

void HeldKeys::note(const KBDLLHOOKSTRUCT& event, bool swallowed) {
  const bool is_release = event.flags & LLKHF_UP;
  if (const auto key = real_key_of(event)) {
    slots_[static_cast<std::uint8_t>(event.vkCode)] = is_release ? Slot{} : Slot{key, !swallowed};
  } else if (is_release) {
    // A synthetic release need not name the side of the modifier that it lifts.
    for (Slot& slot : slots_) slot.windows_knows = false;
  }
}

bool HeldKeys::empty() const {
  return std::ranges::none_of(slots_, [](const Slot& slot) { return slot.key.has_value(); });
}

std::vector<KeyToken> HeldKeys::take_all() {
  return take_if([](int) { return true; });
}

std::vector<KeyToken> HeldKeys::take_released(const std::function<bool(int code)>& is_down) {
  return take_if([&](int code) {
    Slot& slot = slots_[code];
    if (!slot.windows_knows) return false;
    if (is_down(code)) slot.windows_has_seen_it_down = true;
    return slot.windows_has_seen_it_down && !is_down(code);
  });
}

std::vector<KeyToken> HeldKeys::take_if(const std::function<bool(int code)>& is_released) {
  std::vector<KeyToken> keys;
  for (int code = 0; code < std::ssize(slots_); ++code) {
    if (slots_[code].key && is_released(code)) keys.push_back(*std::exchange(slots_[code], {}).key);
  }
  return keys;
}

}  // namespace mirel

#include "platform/held_keys.h"

#include <algorithm>
#include <utility>

namespace mirel {

// Every press restarts the wait, repeats included: one that follows a release the hook missed is
// the press of a key that the system has, until it notes it, for up.
void HeldKeys::note_press(Code code, KeyToken key, bool system_sees_it, Instant at) {
  Slot& slot = slots_[code];
  const bool held = slot.key.has_value();
  // A press of a held key that comes on time is a repeat, and not one after a missed release.
  if (held && last_pressed_ == code && repeat_ &&
      at - slot.latest_press <= longest_wait(slot.repeated)) {
    repeating_.set(code);
  }
  slot.system_sees_it = (held && slot.system_sees_it) || system_sees_it;
  slot.key = key;
  slot.seen_down = false;
  slot.repeated = held;
  slot.latest_press = at;
  last_pressed_ = code;
}

void HeldKeys::note_other_press(Code code) { last_pressed_ = code; }

void HeldKeys::note_release(Code code) { slots_[code] = {}; }

void HeldKeys::note_synthetic_release() {
  for (Slot& slot : slots_) slot.system_sees_it = false;
}

void HeldKeys::note_hook_installed(Instant at) { hook_installed_at_ = at; }

bool HeldKeys::empty() const {
  return std::ranges::none_of(slots_, [](const Slot& slot) { return slot.key.has_value(); });
}

std::vector<KeyToken> HeldKeys::take_all() {
  std::vector<KeyToken> keys;
  for (Slot& slot : slots_) {
    if (slot.key) keys.push_back(*std::exchange(slot, {}).key);
  }
  return keys;
}

HeldKeys::Findings HeldKeys::look(const IsDown& is_down, Instant now) {
  Findings findings;
  for (std::size_t index = 0; index < slots_.size(); ++index) {
    Slot& slot = slots_[index];
    if (!slot.key) continue;
    switch (judge(slot, static_cast<Code>(index), is_down, now)) {
      case Verdict::Held: break;
      case Verdict::HookMayBeGone: findings.hook_may_be_gone = true; break;
      case Verdict::Released:
        // A release that the system saw but the hook did not.
        findings.hook_may_be_gone |= slot.system_sees_it;
        findings.released.push_back(*std::exchange(slot, {}).key);
        break;
    }
  }
  return findings;
}

HeldKeys::Verdict HeldKeys::judge(Slot& slot, Code code, const IsDown& is_down, Instant now) const {
  if (slot.system_sees_it) {
    if (is_down(code)) {
      slot.seen_down = true;
      return Verdict::Held;
    }
    const bool noted = slot.seen_down || now - slot.latest_press >= kLongestNotingDelay;
    return noted ? Verdict::Released : Verdict::Held;
  }
  if (!repeats_stopped(slot, code, slot.latest_press, now)) return Verdict::Held;
  // A hook put in place since then would have heard the repeats of a key still held.
  if (hook_installed_at_ <= slot.latest_press) return Verdict::HookMayBeGone;
  return repeats_stopped(slot, code, hook_installed_at_, now) ? Verdict::Released : Verdict::Held;
}

bool HeldKeys::repeats_stopped(const Slot& slot, Code code, Instant since, Instant now) const {
  if (!repeat_ || last_pressed_ != code || !repeating_.test(code)) return false;
  return now - since > longest_wait(slot.repeated);
}

Duration HeldKeys::longest_wait(bool repeated) const {
  return 2 * (repeated ? repeat_->interval : repeat_->delay) + kRepeatLateness;
}

}  // namespace mirel

// The keys that a keyboard hook has seen go down and not come up, for a system whose hook can miss
// releases. For one thread, that of the hook.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/base/time.h"
#include "platform/key_token.h"

namespace mirel {

// A hook misses the releases that happen while the keyboard is out of its reach, and all of them
// once the system has given up on a hook that answered late. A key that counted as held from then
// on would keep the microphone on, and a modifier would keep both hotkeys from matching. So the
// held keys are held up against the system's own opinion of which keys are down.
//
// That opinion lags: the system counts a key down only once the hooks have answered its press, and
// later still on a busy machine. Until then a key just pressed looks up.
class HeldKeys {
 public:
  // The system's code of a key; the same key always has the same one.
  using Code = std::uint8_t;
  // The system's opinion of a key, as it stands at the call.
  using IsDown = std::function<bool(Code code)>;

  // Taken as long enough for the system to have noted a press, also on a busy machine: it notes it
  // as soon as every hook has answered, and the looks come from the thread of the hook itself.
  static constexpr Duration kLongestNotingDelay = 250ms;

  // A press, or one of its repeats. `system_sees_it` is false when the system takes the key for up
  // whatever the finger does, as it does when the press was swallowed.
  void note_press(Code code, KeyToken key, bool system_sees_it, Instant at);
  void note_release(Code code);
  // A program has sent a release of which the side is not known, after which the system takes any
  // of the held keys for up.
  void note_synthetic_release();
  bool empty() const;

  // Both forget the keys that they return.
  std::vector<KeyToken> take_all();
  // Those that the system takes for up although the hook heard no release. A key whose latest
  // press the system may not have noted yet is not among them.
  std::vector<KeyToken> take_released(const IsDown& is_down, Instant now);

 private:
  struct Slot {
    std::optional<KeyToken> key;
    bool system_sees_it = false;
    // Since the latest press: then the system has noted it.
    bool seen_down = false;
    Instant latest_press{};
  };

  static bool is_released(Slot& slot, Code code, const IsDown& is_down, Instant now);
  std::vector<KeyToken> take_if(const std::function<bool(Slot& slot, Code code)>& is_gone);

  std::array<Slot, 256> slots_;  // by code
};

}  // namespace mirel

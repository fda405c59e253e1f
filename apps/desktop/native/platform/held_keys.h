// The keys that a keyboard hook has seen go down and not come up, for a system whose hook can miss
// releases. For one thread, that of the hook.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/base/time.h"
#include "platform/key_token.h"

namespace mirel {

// How the keyboard repeats the press of a held key: only the key pressed last repeats, the first
// time `delay` after its press, then every `interval`, whoever swallows the repeats.
struct KeyRepeat {
  Duration delay;
  Duration interval;
};

// A hook misses the releases that happen while the keyboard is out of its reach, those that a newer
// hook swallows, and all of them once the system has given up on a hook that answered late. A key
// that counted as held from then on would keep the microphone on, and a modifier would keep both
// hotkeys from matching. So the held keys are held up against two witnesses.
//
// The system's own opinion of which keys are down. It lags: the system counts a key down only once
// the hooks have answered its press, and later still on a busy machine. Until then a key just
// pressed looks up. And it says nothing of a key whose press was swallowed, which it takes for up.
//
// The keyboard's repeats. A key that was pressed last and has been heard repeating in this run
// repeats for as long as it is held, so repeats that stop for clearly longer than the keyboard is
// set to wait mean that the key was let go, or that the hook hears nothing any more. The hook is
// put in place anew first; if that one hears no repeat either, the key is up. A key after which
// another was pressed repeats no more although it is held, and is never judged on that ground.
class HeldKeys {
 public:
  // The system's code of a key; the same key always has the same one.
  using Code = std::uint8_t;
  // The system's opinion of a key, as it stands at the call.
  using IsDown = std::function<bool(Code code)>;

  // Taken as long enough for the system to have noted a press, also on a busy machine: it notes it
  // as soon as every hook has answered, and the looks come from the thread of the hook itself.
  static constexpr Duration kLongestNotingDelay = 250ms;
  // How much later than due a repeat may reach the hook on a busy machine, beyond twice the wait.
  static constexpr Duration kRepeatLateness = 250ms;

  // As the system is set now; nothing while it does not repeat held keys.
  void set_repeat(std::optional<KeyRepeat> repeat) { repeat_ = repeat; }

  // A press, or one of its repeats. `system_sees_it` is false when the system takes the key for up
  // whatever the finger does, as it does when the press was swallowed.
  void note_press(Code code, KeyToken key, bool system_sees_it, Instant at);
  // A finger's press of a key that is not followed, which stops the repeats of the key held before.
  void note_other_press(Code code);
  void note_release(Code code);
  // A program has sent a release of which the side is not known, after which the system takes any
  // of the held keys for up.
  void note_synthetic_release();
  // The hook has been put in place, anew or for the first time.
  void note_hook_installed(Instant at);
  bool empty() const;

  // Forgets the keys that it returns.
  std::vector<KeyToken> take_all();

  struct Findings {
    // The keys that are up although the hook heard no release; forgotten from then on. A key
    // whose latest press the system may not have noted yet is not among them.
    std::vector<KeyToken> released;
    // Whether to put the hook in place anew: it missed a release, or hears no more repeats.
    bool hook_may_be_gone = false;
  };
  Findings look(const IsDown& is_down, Instant now);

 private:
  struct Slot {
    std::optional<KeyToken> key;
    bool system_sees_it = false;
    // Since the latest press: then the system has noted it.
    bool seen_down = false;
    bool repeated = false;
    Instant latest_press{};
  };
  enum class Verdict { Held, Released, HookMayBeGone };

  Verdict judge(Slot& slot, Code code, const IsDown& is_down, Instant now) const;
  bool repeats_stopped(const Slot& slot, Code code, Instant since, Instant now) const;
  // The longest that the next repeat of a key may take, once it has repeated or not.
  Duration longest_wait(bool repeated) const;

  std::array<Slot, 256> slots_;  // by code
  std::bitset<256> repeating_;   // the codes that this keyboard has been heard repeating
  std::optional<Code> last_pressed_;
  std::optional<KeyRepeat> repeat_;
  Instant hook_installed_at_{};
};

}  // namespace mirel

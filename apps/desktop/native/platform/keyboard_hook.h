#pragma once

#include <functional>
#include <vector>

#include "platform/key_token.h"

namespace mirel {

// Sees the real keys of the whole desktop before the focused window does. Synthetic input and keys
// without a `KeyToken` pass unseen. Callable from any thread.
class KeyboardHook {
 public:
  // Runs on the hook's own thread, which holds up the keyboard meanwhile. True swallows the event.
  // A release that the system kept from the hook is made up for a moment later.
  using Handler = std::function<bool(KeyToken key, bool down)>;

  virtual ~KeyboardHook() = default;
  // Called once. A failure is logged, and leaves the keyboard unwatched.
  virtual void start(Handler handler) = 0;
  // The keys that may have to be swallowed from now on, modifiers by side. X11 can hold back only
  // keys that it was told of beforehand. Never waits, so the handler may call it.
  virtual void set_swallowable_keys(std::vector<KeyToken> keys) = 0;
};

}  // namespace mirel

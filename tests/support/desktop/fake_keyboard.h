// The keyboard from both ends: the keys that the user presses, and those that the program sends.
#pragma once

#include <set>
#include <vector>

#include "core/base/guarded.h"
#include "platform/keyboard_hook.h"
#include "platform/synthetic_input.h"
#include "tests/support/desktop/fake_call.h"
#include "tests/support/desktop/fake_clipboard.h"
#include "tests/support/desktop/fake_foreground.h"

namespace mirel {

// Edits the focused window's text as a text field would: characters, Return, Backspace and Ctrl+V.
// With Ctrl or Alt down, a character is a shortcut and types nothing, and Backspace erases a word.
class FakeSyntheticInput final : public SyntheticInput {
 public:
  FakeSyntheticInput(FakeForeground& foreground, FakeClipboard& clipboard)
      : foreground_(foreground), clipboard_(clipboard) {}

  // The events of each call that succeeded.
  std::vector<std::vector<InputEvent>> sent() { return state_.lock()->sent; }
  // A real key has reached the desktop.
  void on_real_key(KeyToken key, bool down);

  FakeCall sending;

  Result<> send(std::span<const InputEvent> events) override;
  bool is_down(VirtualKey modifier) override { return state_.lock()->is_down(modifier); }

 private:
  struct State {
    bool is_down(VirtualKey modifier) const;

    std::set<VirtualKey> held;
    std::vector<std::vector<InputEvent>> sent;
  };

  void edit(std::string& text, const InputEvent& event, const State& state);

  FakeForeground& foreground_;
  FakeClipboard& clipboard_;
  Guarded<State> state_;
};

// The calling thread acts as the hook's thread. Like the stricter of the real hooks, it can swallow
// only the keys that it was told of beforehand.
class FakeKeyboardHook final : public KeyboardHook {
 public:
  explicit FakeKeyboardHook(FakeSyntheticInput& desktop_keys) : desktop_keys_(desktop_keys) {}

  // Each is true when the event was swallowed.
  bool press(KeyToken key) { return deliver(key, true); }
  bool release(KeyToken key) { return deliver(key, false); }
  bool tap(KeyToken key);

  std::vector<KeyToken> swallowable_keys() { return *swallowable_.copy(); }

  // When it fails, the keyboard stays unwatched.
  FakeCall starting;

  void start(Handler handler) override;
  void set_swallowable_keys(std::vector<KeyToken> keys) override {
    swallowable_.store(std::move(keys));
  }

 private:
  bool deliver(KeyToken key, bool down);

  FakeSyntheticInput& desktop_keys_;
  Guarded<Handler> handler_;
  Guarded<std::vector<KeyToken>> swallowable_;
};

}  // namespace mirel

// A small desktop for tests. Every fake may be used from any thread.
#pragma once

#include <atomic>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/port.h"
#include "tests/support/desktop/fake_audio_input.h"
#include "tests/support/desktop/fake_clipboard.h"
#include "tests/support/desktop/fake_foreground.h"
#include "tests/support/desktop/fake_keyboard.h"
#include "tests/support/desktop/fake_screen.h"
#include "tests/support/desktop/fake_window_system.h"

namespace mirel {

class FakeSoundPlayer final : public SoundPlayer {
 public:
  std::vector<std::string_view> played() { return *played_.copy(); }

  // Only the view is kept, not the sound's bytes, so these must outlive every use of `played`.
  void play(std::string_view wav) override { played_.lock()->push_back(wav); }

 private:
  Guarded<std::vector<std::string_view>> played_;
};

class FakeLaunchAtLogin final : public LaunchAtLogin {
 public:
  // The test may set this directly, which passes by `changing`.
  std::atomic<bool> enabled = false;
  FakeCall reading;
  FakeCall changing;

  Result<bool> is_enabled() override {
    if (const auto entered = reading.enter(); !entered) return std::unexpected(entered.error());
    return enabled.load();
  }
  Result<> enable() override { return change_to(true); }
  Result<> disable() override { return change_to(false); }

 private:
  // The setting changes only once the call is let through: while it is held, or after it fails,
  // `enabled` keeps its old value.
  Result<> change_to(bool wanted) {
    auto entered = changing.enter();
    if (entered) enabled = wanted;
    return entered;
  }
};

// `desktop` owns the fakes. It may be moved into the program; the references hold while it lives.
class FakeDesktop {
 public:
  // Must stay the first member. Members are initialized in the order of their declaration, and
  // each `install` below assigns to a part of this one.
  Desktop desktop;

  FakeWindowSystem& window_system = install<FakeWindowSystem>(desktop.window_system);
  FakeScreen& screen = install<FakeScreen>(desktop.screen);
  FakeClipboard& clipboard = install<FakeClipboard>(desktop.clipboard);
  FakeForeground& foreground = install<FakeForeground>(desktop.foreground);
  // Needs `foreground` and `clipboard` to be bound already, because it edits the focused window's
  // text and pastes from the clipboard. It must stay below both, and `keyboard`, which passes
  // unswallowed keys on to it, below this.
  FakeSyntheticInput& synthetic_input =
      install<FakeSyntheticInput>(desktop.synthetic_input, foreground, clipboard);
  FakeKeyboardHook& keyboard = install<FakeKeyboardHook>(desktop.keyboard_hook, synthetic_input);
  FakeAudioInput& microphone = install<FakeAudioInput>(desktop.audio_input);
  FakeSoundPlayer& sound_player = install<FakeSoundPlayer>(desktop.sound_player);
  FakeLaunchAtLogin& launch_at_login = install<FakeLaunchAtLogin>(desktop.launch_at_login);

 private:
  template <class Fake>
  static Fake& install(auto& owner, auto&... arguments) {
    // The arguments are passed on as lvalues, so a fake that takes references is tied to the very
    // fakes installed earlier and not to copies.
    owner = std::make_unique<Fake>(arguments...);
    // The cast holds because the owner was given a `Fake` on the line before.
    return static_cast<Fake&>(*owner);
  }
};

}  // namespace mirel

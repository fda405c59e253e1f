/*
 * Plays key presses and releases through a fake keyboard and checks two results for each: whether
 * the key is hidden from the application, and which dictation action it sets off. The controller
 * answers the keyboard's hook and reports actions through a callback, which adds them to a string
 * that play() empties after each event. Held keys and the running session carry over from one
 * play() to the next within a test, so the order of the scripts matters. The last test drives
 * handle_key_event() directly on a bare state.
 */
#include "hotkey/hotkey_controller.h"

#include <sstream>

#include <gmock/gmock.h>

#include "tests/support/desktop/fake_clock.h"
#include "tests/support/desktop/fake_desktop.h"

namespace mirel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Indexed by the number of the HotkeyAction, so the order must be that of the enum.
constexpr std::string_view kActionNames[] = {"start", "stop", "promote", "toggle", "cancel"};

// Starts with Right Alt for push-to-talk and Right Ctrl+Right Alt for hands-free, which share a
// key on purpose: many tests turn on telling them apart.
class HotkeysTest : public testing::Test, public FakeDesktop {
 protected:
  HotkeysTest() { bind("Right Alt", "Right Ctrl+Right Alt"); }

  void bind(std::string_view push_to_talk, std::string_view hands_free) {
    controller->apply_hotkeys(parse_hotkeys(push_to_talk, hands_free).value());
  }

  // Plays events such as "+ralt -ralt". For each it answers "pass" or "hide", and after a colon the
  // action, if there was one.
  std::string play(const std::string& events) {
    std::istringstream script(events);
    std::string answers;
    for (std::string event; script >> event;) {
      const KeyToken key = key_named(event.substr(1)).value();
      const bool swallowed = event[0] == '+' ? keyboard.press(key) : keyboard.release(key);
      // exchange() takes the actions this event caused and clears them for the next.
      answers += (swallowed ? " hide" : " pass") + std::exchange(actions, "");
    }
    // Drops the leading space. An empty script would make substr() throw, so at least one event is
    // needed.
    return answers.substr(1);
  }

  std::vector<std::string> swallowable() {
    std::vector<std::string> names;
    for (const KeyToken key : keyboard.swallowable_keys()) names.push_back(key_display_name(key));
    return names;
  }

  FakeClock clock;
  std::string actions;
  // Optional so that a test can destroy it while the keyboard lives on.
  std::optional<HotkeyController> controller{
      std::in_place, keyboard, clock,
      [this](HotkeyAction action) { actions += fmt::format(":{}", kActionNames[int(action)]); }};
};

TEST_F(HotkeysTest, PushToTalkLastsWhileHeldAndIgnoresAutoRepeat) {
  // The repeated press is hidden like the first but starts nothing, and other keys pass during the
  // dictation.
  EXPECT_EQ(play("+ralt +ralt +a -a -ralt"), "hide:start hide pass pass hide:stop");
}

TEST_F(HotkeysTest, HidesOnlyThePushToTalkKeysThatWouldDisturbTheApplication) {
  // Ctrl, Shift or Ctrl+Alt alone do nothing in an application and pass; Super, F9 and the key
  // that completes Ctrl+Space are hidden. In each row a release is treated as its press was, so in
  // the fifth one Space stays hidden even though the dictation has already stopped.
  const struct {
    std::string shortcut, events, answers;
  } cases[] = {
      {"Right Ctrl", "+rctrl -rctrl", "pass:start pass:stop"},
      {"Shift", "+lshift -lshift", "pass:start pass:stop"},
      {"Super", "+rwin -rwin", "hide:start hide:stop"},
      {"F9", "+f8 -f8 +f9 -f9", "pass pass hide:start hide:stop"},
      {"Ctrl+Space", "+rctrl +space -rctrl -space", "pass hide:start pass:stop hide"},
      {"Ctrl+Space", "+space +lctrl -lctrl -space", "pass hide:start hide:stop pass"},
      {"Ctrl+Alt", "+lctrl +lalt -lalt -lctrl", "pass pass:start pass:stop pass"},
  };
  for (const auto& [shortcut, events, answers] : cases) {
    bind(shortcut, "F10");
    EXPECT_EQ(play(events), answers) << shortcut;
  }
}

TEST_F(HotkeysTest, AFurtherModifierMakesItAnotherShortcut) {
  EXPECT_EQ(play("+lshift +ralt -ralt -lshift"), "pass pass pass pass");
  // Shift added after the start does not end the dictation by itself.
  EXPECT_EQ(play("+ralt +lshift -lshift"), "hide:start pass pass");
  // Right Alt is still held from the line before. The stop comes with the release of A, the first
  // release that finds Shift held as well.
  EXPECT_EQ(play("+lshift +a -a -lshift -ralt"), "pass pass pass:stop pass hide");
}

TEST_F(HotkeysTest, HandsFreeFiresOncePerPressAndSilencesPushToTalkInBetween) {
  // Switches hands-free on. Until the third line switches it off again, Right Alt alone is hidden
  // but starts nothing.
  EXPECT_EQ(play("+rctrl +ralt +ralt -ralt -rctrl"), "pass hide:toggle hide hide pass");
  EXPECT_EQ(play("+ralt -ralt"), "hide hide");
  EXPECT_EQ(play("+ralt +rctrl -rctrl -ralt"), "hide hide:toggle hide hide");
  // Hands-free is over, so Escape passes and push-to-talk works again.
  EXPECT_EQ(play("+esc -esc +ralt"), "pass pass hide:start");
}

TEST_F(HotkeysTest, PushToTalkBecomesHandsFreeWithin280Milliseconds) {
  play("+ralt");
  clock.advance(280ms);
  // 280 ms still counts as the same gesture, so the running dictation is promoted and releasing
  // Right Alt does not stop it. Escape then ends hands-free; otherwise the second half would begin
  // with push-to-talk silenced.
  EXPECT_EQ(play("+rctrl -ralt -rctrl +esc -esc"), "hide:promote hide hide hide:cancel hide");

  play("+ralt");
  clock.advance(281ms);
  // One millisecond later it is a separate hands-free press.
  EXPECT_EQ(play("+rctrl -ralt -rctrl"), "hide:toggle hide hide");
}

TEST_F(HotkeysTest, EscapeCancelsOnceAndOnlyDuringADictation) {
  EXPECT_EQ(play("+esc -esc +ralt"), "pass pass hide:start");
  controller->arm_escape_cancel();
  // The first press cancels; its repeat and release are merely hidden. Right Alt's release brings
  // no stop after a cancel, and the next Escape goes to the application.
  EXPECT_EQ(play("+esc +esc -esc -ralt +esc -esc"), "hide:cancel hide hide hide pass pass");

  controller->arm_escape_cancel();
  // Ending the session also disarms Escape.
  controller->end_hotkey_session();
  EXPECT_EQ(play("+esc -esc"), "pass pass");
}

TEST_F(HotkeysTest, EndingASessionLeavesHandsFreeButNotAHeldPushToTalkKey) {
  // Leaves hands-free on, which would silence the Right Alt below if the session were not ended.
  play("+rctrl +ralt -ralt -rctrl");
  controller->end_hotkey_session();
  EXPECT_EQ(play("+ralt"), "hide:start");
  controller->end_hotkey_session();
  // Ending the session while the key was down did not forget the key, so its release still reports
  // a stop.
  EXPECT_EQ(play("-ralt"), "hide:stop");
}

TEST_F(HotkeysTest, SuspensionPassesEveryKeyAndForgetsThoseThatWereHeld) {
  // If this Shift were still thought to be held later, Right Alt would not start a dictation.
  play("+lshift");
  controller->set_hotkey_suspension(true);
  EXPECT_EQ(play("-lshift +ralt -ralt"), "pass pass pass");
  controller->set_hotkey_suspension(false);
  EXPECT_EQ(play("+ralt"), "hide:start");
  // Lifting a suspension that is not in force must not forget the held Right Alt.
  controller->set_hotkey_suspension(false);
  EXPECT_EQ(play("-ralt"), "hide:stop");
}

TEST_F(HotkeysTest, ClaimsNoMoreKeysFromTheDesktopThanItMayHide) {
  bind("Left Ctrl", "Alt+H");
  // Left Ctrl is missing because a lone Ctrl passes to the application. Plain Alt claims the keys
  // of both sides, and Escape joins the list just while it is armed.
  EXPECT_THAT(swallowable(), ElementsAre("Left Alt", "Right Alt", "H"));
  controller->arm_escape_cancel();
  EXPECT_THAT(swallowable(), ElementsAre("Left Alt", "Right Alt", "Escape", "H"));
  play("+esc -esc");
  EXPECT_THAT(swallowable(), ElementsAre("Left Alt", "Right Alt", "H"));
  controller->set_hotkey_suspension(true);
  EXPECT_THAT(swallowable(), IsEmpty());
}

TEST_F(HotkeysTest, NewShortcutsKeepTheHookAndTheHeldKeys) {
  play("+ralt");
  bind("F9", "F10");
  // Right Alt began under the old shortcut, so its release still stops. Its next press means
  // nothing any more.
  EXPECT_EQ(play("-ralt +ralt -ralt +f9"), "hide:stop pass pass hide:start");
  // The count stays at 1: rebinding did not start the hook again.
  EXPECT_EQ(keyboard.starting.count(), 1);
}

TEST_F(HotkeysTest, TheHookMayOutliveTheController) {
  controller.reset();
  EXPECT_EQ(play("+ralt -ralt"), "pass pass");
}

TEST(KeyState, HidesAnOrdinaryKeyWhileTheHandsFreeShortcutIsHeld) {
  HotkeyKeyState state{.hotkeys = parse_hotkeys("F9", "Ctrl+Alt").value()};
  handle_key_event(state, {KeyKind::LeftCtrl}, true, {});
  handle_key_event(state, {KeyKind::LeftAlt}, true, {});
  // Tab belongs to neither shortcut, but with Ctrl+Alt held it is hidden, press and release. A
  // further modifier, Left Shift, passes.
  EXPECT_EQ(handle_key_event(state, {KeyKind::Tab}, true, {}), KeyVerdict{.swallow = true});
  EXPECT_EQ(handle_key_event(state, {KeyKind::Tab}, false, {}), KeyVerdict{.swallow = true});
  EXPECT_EQ(handle_key_event(state, {KeyKind::LeftShift}, true, {}), KeyVerdict{});
}

}  // namespace
}  // namespace mirel

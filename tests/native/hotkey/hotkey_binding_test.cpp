/*
 * Checks how shortcut text becomes a binding with one standard label, which texts are refused and
 * in what words, and how two shortcuts are checked as a pair. It also ties key names to key sets:
 * a displayed name must read back as the same key.
 */
#include "hotkey/hotkey_binding.h"

#include <gmock/gmock.h>

#include "hotkey/keys.h"

namespace mirel {
namespace {

// Gives the label or the error as one string, so that tables of either kind can use it.
std::string label_or_error(std::string_view shortcut) {
  const auto binding = parse_hotkey(shortcut);
  return binding ? binding->label : binding.error();
}

// Modifiers come out in the order Ctrl, Alt, Shift, Super, followed by the main key. Repeated
// modifiers merge, but plain Shift, Left Shift and Right Shift remain three different ones. Outer
// blanks, a no-break space among them, are dropped, and so are leading zeros in a function key's
// number.
TEST(ParseHotkey, GivesOneLabelToEverySpellingOfAShortcut) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {" right alt + RIGHT_CTRL\u00a0", "Right Ctrl+Right Alt"},
      {"AltGr+control-right", "Right Ctrl+Right Alt"},
      {"Space+Super+Shift+Alt+Ctrl", "Ctrl+Alt+Shift+Super+Space"},
      {"Ctrl+ctrl+Control", "Ctrl"},
      {"rshift+Left Shift+Shift", "Shift+Left Shift+Right Shift"},
      {"cmd+a", "Super+A"},
      {"CmdOrCtrl+7", "Ctrl+7"},
      {"ctrl+f024", "Ctrl+F24"},
      {"f", "F"},
      {"Ctrl+ - ", "Ctrl+-"},
      {"MetaLeft+Backquote", "Left Super+`"},
      {"page down", "PageDown"},
  };
  for (const auto& [shortcut, label] : cases) EXPECT_EQ(label_or_error(shortcut), label);
}

// A bad token is quoted as typed. Tokens are all read before main keys are counted, so "A+B+KeyA"
// complains of KeyA. Unlike a modifier, a main key may not be repeated, even as "A+a". 257 is
// there because it would become 1 in eight bits.
TEST(ParseHotkey, SaysWhatIsWrong) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {" \t", "Shortcut cannot be empty"},
      {"Ctrl+", "Unrecognized key token ''"},
      {"+A", "Unrecognized key token ''"},
      {"Ctrl + Foo ", "Unrecognized key token ' Foo'"},
      {"Ctrl+_", "Unrecognized key token '_'"},
      {"A+B+KeyA", "Unrecognized key token 'KeyA'"},
      {"f0", "Unrecognized key token 'f0'"},
      {"F25", "Unrecognized key token 'F25'"},
      {"f257", "Unrecognized key token 'f257'"},
      {"f1x", "Unrecognized key token 'f1x'"},
      {" A+a ", "Shortcut ' A+a ' cannot contain more than one primary non-modifier key"},
  };
  for (const auto& [shortcut, error] : cases) EXPECT_EQ(label_or_error(shortcut), error);
}

TEST(Keys, EachHasANameAndAPlaceInASetOfItsOwn) {
  std::vector<KeyToken> keys;
  // The kinds before Letter are complete in themselves; letters, digits and function keys also
  // need a character or number.
  for (auto kind = KeyKind::LeftCtrl; kind < KeyKind::Letter; kind = KeyKind(int(kind) + 1)) {
    keys.push_back({kind});
  }
  for (std::uint8_t ch = 'A'; ch <= 'Z'; ++ch) keys.push_back({KeyKind::Letter, ch});
  for (std::uint8_t ch = '0'; ch <= '9'; ++ch) keys.push_back({KeyKind::Digit, ch});
  for (std::uint8_t ch = 1; ch <= 24; ++ch) keys.push_back({KeyKind::Function, ch});

  KeySet all;
  for (const KeyToken key : keys) {
    EXPECT_EQ(key_named(key_display_name(key)), key) << key_display_name(key);
    all.insert(key);
  }
  // keys() lists a set in its own fixed order, so the list above must be built in that order. Two
  // keys sharing a place would leave one missing here.
  EXPECT_EQ(all.keys(), keys);
}

TEST(ParseHotkeys, RefusesEitherBadShortcutAndTwoThatMeanTheSameKeys) {
  EXPECT_EQ(parse_hotkeys("Foo", "").error(), "Unrecognized key token 'Foo'");
  EXPECT_EQ(parse_hotkeys("F9", "").error(), "Shortcut cannot be empty");
  EXPECT_EQ(parse_hotkeys("Right Alt+a", "A+rightalt").error(),
            "Push-to-Talk and Hands-Free hotkeys must be different");
  // Right Alt satisfies both shortcuts, but they are not the same set of keys, so the pair is
  // allowed.
  EXPECT_TRUE(parse_hotkeys("Right Alt", "Alt"));
}

}  // namespace
}  // namespace mirel

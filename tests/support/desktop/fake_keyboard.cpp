/*
 * Carries keys both ways. A key from the user goes to the hook's handler first, and reaches the
 * desktop only if it is not swallowed. Events that the program sends are recorded and applied one
 * by one to the focused window's text. Both ways meet in `held`, the set of keys that are down, so
 * a modifier that the user holds also changes what sent events do.
 */
#include "tests/support/desktop/fake_keyboard.h"

#include <algorithm>

#include "core/base/text.h"

namespace mirel {
namespace {

struct Modifier {
  KeyKind real_key;
  VirtualKey key;
  // What a query for the key without a side matches. The Super keys have no such key here and name
  // themselves.
  VirtualKey either_side;
};

constexpr Modifier kModifiers[] = {
    {KeyKind::LeftCtrl, VirtualKey::LeftControl, VirtualKey::Control},
    {KeyKind::RightCtrl, VirtualKey::RightControl, VirtualKey::Control},
    {KeyKind::LeftAlt, VirtualKey::LeftAlt, VirtualKey::Alt},
    {KeyKind::RightAlt, VirtualKey::RightAlt, VirtualKey::Alt},
    {KeyKind::LeftShift, VirtualKey::LeftShift, VirtualKey::Shift},
    {KeyKind::RightShift, VirtualKey::RightShift, VirtualKey::Shift},
    {KeyKind::LeftSuper, VirtualKey::LeftSuper, VirtualKey::LeftSuper},
    {KeyKind::RightSuper, VirtualKey::RightSuper, VirtualKey::RightSuper},
};

void erase_character(std::string& text) {
  std::string_view rest = text;
  if (!rest.empty()) take_last_character(rest);
  // `rest` still starts where the text does, so its shortened length is the text's new one.
  text.resize(rest.size());
}

void erase_word(std::string& text) {
  // The first character goes even if it is a space, so "one two " becomes "one ", and so does "one
  // two".
  erase_character(text);
  while (!text.empty() && text.back() != ' ') text.pop_back();
}

}  // namespace

bool FakeSyntheticInput::State::is_down(VirtualKey modifier) const {
  // The key itself may be held, as when the program sends a plain `Control`, or one of its sides:
  // a real left Ctrl makes both `LeftControl` and `Control` down, but not `RightControl`.
  return held.contains(modifier) || std::ranges::any_of(kModifiers, [&](const Modifier& side) {
           return side.either_side == modifier && held.contains(side.key);
         });
}

void FakeSyntheticInput::on_real_key(KeyToken key, bool down) {
  const auto modifier = std::ranges::find(kModifiers, key.kind, &Modifier::real_key);
  // Other real keys leave no trace; they type nothing into the focused window.
  if (modifier == std::end(kModifiers)) return;
  const auto state = state_.lock();
  state->held.erase(modifier->key);
  if (down) state->held.insert(modifier->key);
}

Result<> FakeSyntheticInput::send(std::span<const InputEvent> events) {
  if (auto entered = sending.enter(); !entered) return entered;
  const auto state = state_.lock();
  state->sent.emplace_back(events.begin(), events.end());
  for (const InputEvent& event : events) {
    // Updated before the edit, so that in Ctrl down, V down the second event already finds Ctrl
    // held and pastes.
    if (event.kind == InputEvent::KeyDown) state->held.insert(event.key);
    if (event.kind == InputEvent::KeyUp) state->held.erase(event.key);
    // The state stays locked here, so `edit` is handed it and asks `State::is_down` instead of the
    // public method, which would lock again.
    foreground_.edit_focused_text([&](std::string& text) { edit(text, event, *state); });
  }
  return {};
}

void FakeSyntheticInput::edit(std::string& text, const InputEvent& event, const State& state) {
  const bool control = state.is_down(VirtualKey::Control);
  const bool alt = state.is_down(VirtualKey::Alt);
  if (event.kind == InputEvent::Character) {
    if (!control && !alt) append_character(text, event.character);
  } else if (event == InputEvent::down(VirtualKey::Return)) {
    text += '\n';
  } else if (event == InputEvent::down(VirtualKey::Backspace)) {
    control || alt ? erase_word(text) : erase_character(text);
  } else if (event == InputEvent::down(VirtualKey::V) && control && !alt) {
    // Passes by the clipboard's `reading`, so a paste is not counted there and cannot fail. An
    // image pastes nothing.
    text += clipboard_.text().value_or("");
  }
}

bool FakeKeyboardHook::tap(KeyToken key) {
  const bool swallowed = press(key);
  // `release` stands first so that it runs even when the press was not swallowed.
  return release(key) && swallowed;
}

void FakeKeyboardHook::start(Handler handler) {
  if (starting.enter()) handler_.store(std::move(handler));
}

bool FakeKeyboardHook::deliver(KeyToken key, bool down) {
  const auto handler = handler_.lock();
  const bool can_swallow = std::ranges::count(swallowable_keys(), key) > 0;
  // The handler is called before `can_swallow` counts, so it hears of keys that it cannot swallow
  // too. It runs before the desktop learns of the key, so `is_down` does not yet show a modifier
  // that is just being pressed.
  const bool swallowed = *handler && (*handler)(key, down) && can_swallow;
  if (!swallowed) desktop_keys_.on_real_key(key, down);
  return swallowed;
}

}  // namespace mirel

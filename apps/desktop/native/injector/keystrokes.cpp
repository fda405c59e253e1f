#include "injector/keystrokes.h"

#include <algorithm>
#include <vector>

#include "core/base/text.h"
#include "injector/countdown.h"

namespace mirel {
namespace {

using enum VirtualKey;
using Events = std::vector<InputEvent>;

constexpr VirtualKey kModifiers[] = {Control,    LeftControl, RightControl, Alt,
                                     LeftAlt,    RightAlt,    Shift,        LeftShift,
                                     RightShift, LeftSuper,   RightSuper};
constexpr auto kModifierPatience = 220ms;
constexpr auto kModifierPollInterval = 10ms;

// Presses the keys in order and releases them in reverse.
void push_chord(Events& events, std::initializer_list<VirtualKey> keys) {
  for (const VirtualKey key : keys) events.push_back(InputEvent::down(key));
  for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
    events.push_back(InputEvent::up(*key));
  }
}

void push_text_key_events(Events& events, std::string_view text, bool shift_enter) {
  while (!text.empty()) {
    if (text.starts_with("\r\n")) text.remove_prefix(1);
    const char32_t character = take_character(text);
    if (character != '\n' && character != '\r') {
      events.push_back(InputEvent::typed(character));
    } else if (shift_enter) {
      push_chord(events, {Shift, Return});
    } else {
      push_chord(events, {Return});
    }
  }
}

Events releases_of_held_modifiers(SyntheticInput& input) {
  Events events;
  for (const VirtualKey modifier : kModifiers) {
    if (input.is_down(modifier)) events.push_back(InputEvent::up(modifier));
  }
  return events;
}

bool any_modifier_down(SyntheticInput& input) {
  return std::ranges::any_of(kModifiers, [&](VirtualKey key) { return input.is_down(key); });
}

}  // namespace

TypingDelta typing_delta(std::string_view typed, std::string_view text) {
  const std::size_t shared = common_prefix(typed, text).size();
  return {count_characters(typed.substr(shared)), text.substr(shared)};
}

Result<> backspace_and_type(SyntheticInput& input, const TypingDelta& delta, bool shift_enter) {
  if (delta.backspaces == 0 && delta.suffix.empty()) return {};
  // Live typing happens while push-to-talk is held. If that has Ctrl in it, each Backspace would
  // erase a whole word, and soon what the user had written before.
  Events events = releases_of_held_modifiers(input);
  for (std::size_t i = 0; i < delta.backspaces; ++i) push_chord(events, {Backspace});
  push_text_key_events(events, delta.suffix, shift_enter);
  return input.send(events);
}

Result<> send_paste_chord(SyntheticInput& input, bool with_shift) {
  Events events;
  with_shift ? push_chord(events, {Control, Shift, V}) : push_chord(events, {Control, V});
  return input.send(events);
}

void wait_for_modifiers_released(SyntheticInput& input, Clock& clock) {
  for (Countdown patience(clock, kModifierPatience); !patience.is_over();) {
    if (!any_modifier_down(input)) return;
    clock.sleep_for(patience.take_nap(kModifierPollInterval));
  }
  // Should this be refused, so is what the caller sends next, and that reports it.
  if (const Events releases = releases_of_held_modifiers(input); !releases.empty()) {
    input.send(releases);
  }
}

}  // namespace mirel

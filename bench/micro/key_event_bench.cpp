// What each key of the desktop pays for being watched. Budget: 1 µs, and no allocation.

#include <array>

#include "bench/micro/allocations.h"
#include "hotkey/key_state.h"

namespace mirel {
namespace {

struct KeyEvent {
  KeyToken key;
  bool down;
};

constexpr KeyToken kLetter{KeyKind::Letter, 'E'};
constexpr KeyToken kShift{KeyKind::LeftShift};
constexpr KeyToken kAlt{KeyKind::RightAlt};
constexpr KeyToken kCtrl{KeyKind::RightCtrl};
constexpr KeyToken kEscape{KeyKind::Escape};

// clang-format off
constexpr auto kEvents = std::to_array<KeyEvent>({
    {kShift, true}, {kLetter, true}, {kLetter, false}, {kShift, false},  // typing
    {kAlt, true}, {kAlt, true}, {kAlt, false},                           // push-to-talk
    {kAlt, true}, {kCtrl, true}, {kCtrl, false}, {kAlt, false},          // hands-free
    {kEscape, true}, {kEscape, false},                                   // cancelled
});
// clang-format on

void key_event(benchmark::State& state) {
  HotkeyKeyState keys{.hotkeys = parse_hotkeys("Right Alt", "Right Ctrl+Right Alt").value()};
  std::size_t next = 0;
  const AllocationCounter counter(state);
  for (auto _ : state) {
    const KeyEvent& event = kEvents[next++ % kEvents.size()];
    benchmark::DoNotOptimize(handle_key_event(keys, event.key, event.down, Instant()));
  }
}
BENCHMARK(key_event);

}  // namespace
}  // namespace mirel

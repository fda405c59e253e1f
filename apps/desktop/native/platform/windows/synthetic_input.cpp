#include <vector>

#include "core/base/text.h"
#include "platform/windows/input_access.h"
#include "platform/windows/services.h"
#include "platform/windows/win32.h"

namespace mirel {
namespace {

WORD code_of(VirtualKey key) {
  switch (key) {
    case VirtualKey::Control: return VK_CONTROL;
    case VirtualKey::LeftControl: return VK_LCONTROL;
    case VirtualKey::RightControl: return VK_RCONTROL;
    case VirtualKey::Alt: return VK_MENU;
    case VirtualKey::LeftAlt: return VK_LMENU;
    case VirtualKey::RightAlt: return VK_RMENU;
    case VirtualKey::Shift: return VK_SHIFT;
    case VirtualKey::LeftShift: return VK_LSHIFT;
    case VirtualKey::RightShift: return VK_RSHIFT;
    case VirtualKey::LeftSuper: return VK_LWIN;
    case VirtualKey::RightSuper: return VK_RWIN;
    case VirtualKey::Return: return VK_RETURN;
    case VirtualKey::Backspace: return VK_BACK;
    case VirtualKey::V: return 'V';
  }
  std::unreachable();
}

INPUT keyboard_input(WORD code, WORD scan, DWORD flags) {
  return {.type = INPUT_KEYBOARD, .ki = {.wVk = code, .wScan = scan, .dwFlags = flags}};
}

void append_key(std::vector<INPUT>& inputs, VirtualKey key, DWORD flags) {
  const WORD code = code_of(key);
  inputs.push_back(keyboard_input(code, MapVirtualKeyW(code, MAPVK_VK_TO_VSC), flags));
}

void append_typed(std::vector<INPUT>& inputs, char32_t character) {
  std::string text;
  append_character(text, character);
  for (const wchar_t unit : to_wide(text)) {
    inputs.push_back(keyboard_input(0, unit, KEYEVENTF_UNICODE));
    inputs.push_back(keyboard_input(0, unit, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP));
  }
}

class SystemInput final : public SyntheticInput {
 public:
  Result<> send(std::span<const InputEvent> events) override {
    std::vector<INPUT> inputs;
    for (const InputEvent& event : events) {
      switch (event.kind) {
        case InputEvent::KeyDown: append_key(inputs, event.key, 0); break;
        case InputEvent::KeyUp: append_key(inputs, event.key, KEYEVENTF_KEYUP); break;
        case InputEvent::Character: append_typed(inputs, event.character); break;
      }
    }
    if (inputs.empty()) return {};
    if (foreground_window_outranks_us() ||
        SendInput(inputs.size(), inputs.data(), sizeof(INPUT)) == 0) {
      return failure("SendInput returned 0 (blocked by UIPI or desktop state)");
    }
    return {};
  }

  bool is_down(VirtualKey modifier) override { return GetAsyncKeyState(code_of(modifier)) < 0; }
};

}  // namespace

std::unique_ptr<SyntheticInput> make_synthetic_input() { return std::make_unique<SystemInput>(); }

}  // namespace mirel

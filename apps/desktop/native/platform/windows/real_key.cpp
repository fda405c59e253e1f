#include "platform/windows/real_key.h"

namespace mirel {
namespace {

// On layouts with AltGr, Windows sends a left Ctrl of its own making along with the right Alt key,
// and marks it in the scan code.
constexpr DWORD kAltGrScanCodeBit = 0x200;

std::optional<KeyKind> named_key(DWORD code, bool extended) {
  using enum KeyKind;
  switch (code) {
    case VK_SHIFT:
    case VK_LSHIFT: return LeftShift;
    case VK_RSHIFT: return RightShift;
    case VK_CONTROL:
    case VK_LCONTROL: return extended ? RightCtrl : LeftCtrl;
    case VK_RCONTROL: return RightCtrl;
    case VK_MENU:
    case VK_LMENU: return extended ? RightAlt : LeftAlt;
    case VK_RMENU: return RightAlt;
    case VK_LWIN: return LeftSuper;
    case VK_RWIN: return RightSuper;
    case VK_BACK: return Backspace;
    case VK_TAB: return Tab;
    case VK_RETURN: return Enter;
    case VK_CAPITAL: return CapsLock;
    case VK_ESCAPE: return Escape;
    case VK_SPACE: return Space;
    case VK_PRIOR: return PageUp;
    case VK_NEXT: return PageDown;
    case VK_END: return End;
    case VK_HOME: return Home;
    case VK_LEFT: return Left;
    case VK_UP: return Up;
    case VK_RIGHT: return Right;
    case VK_DOWN: return Down;
    case VK_INSERT: return Insert;
    case VK_DELETE: return Delete;
    case VK_OEM_1: return Semicolon;
    case VK_OEM_PLUS: return Equal;
    case VK_OEM_COMMA: return Comma;
    case VK_OEM_MINUS: return Minus;
    case VK_OEM_PERIOD: return Period;
    case VK_OEM_2: return Slash;
    case VK_OEM_3: return Backquote;
    case VK_OEM_4: return BracketLeft;
    case VK_OEM_5: return Backslash;
    case VK_OEM_6: return BracketRight;
    case VK_OEM_7: return Quote;
    default: return std::nullopt;
  }
}

}  // namespace

bool a_finger_caused(const KBDLLHOOKSTRUCT& event) {
  if (event.flags & LLKHF_INJECTED) return false;
  return event.vkCode != VK_LCONTROL || !(event.scanCode & kAltGrScanCodeBit);
}

std::optional<KeyToken> real_key_of(const KBDLLHOOKSTRUCT& event) {
  if (!a_finger_caused(event)) return std::nullopt;

  const auto code = static_cast<std::uint8_t>(event.vkCode);
  if (code >= 'A' && code <= 'Z') return KeyToken{KeyKind::Letter, code};
  if (code >= '0' && code <= '9') return KeyToken{KeyKind::Digit, code};
  if (code >= VK_F1 && code <= VK_F24) {
    return KeyToken{KeyKind::Function, static_cast<std::uint8_t>(code - VK_F1 + 1)};
  }
  const auto kind = named_key(code, event.flags & LLKHF_EXTENDED);
  return kind ? std::optional(KeyToken{*kind}) : std::nullopt;
}

}  // namespace mirel

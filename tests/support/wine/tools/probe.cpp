// The tests' eyes and hands inside Wine. It answers each line [request, argument] with one line;
// both are JSON.
#include <map>
#include <memory>

#include "core/base/guarded.h"
#include "platform/windows/services.h"
#include "tests/support/wine/tools/lines.h"
#include "tests/support/wine/tools/plain_hook.h"

#include <nlohmann/json.hpp>

namespace mirel {
namespace {

using nlohmann::json;

HWND window_titled(const std::string& title) {
  return FindWindowW(nullptr, to_wide(title).c_str());
}

HWND notepad_field() { return FindWindowExW(FindWindowW(L"Notepad", nullptr), {}, L"Edit", {}); }

json notepad_text() {
  wchar_t text[4096] = {};
  SendMessageW(notepad_field(), WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
  return native_to_utf8(text);
}

json describe_window(HWND window) {
  RECT edges;
  if (!GetWindowRect(window, &edges)) return nullptr;
  return {{"bounds", {edges.left, edges.top, edges.right - edges.left, edges.bottom - edges.top}},
          {"visible", IsWindowVisible(window) != 0},
          {"minimized", IsIconic(window) != 0},
          {"foreground", GetForegroundWindow() == window},
          {"extendedStyle", GetWindowLongPtrW(window, GWL_EXSTYLE)}};
}

// Windows asks the newest hook first. This one is older than the program's, so it sees exactly the
// keys that the program lets through to the focused window.
class PassedKeys {
 public:
  json take() { return std::exchange(*events_.lock(), {}); }

 private:
  inline static const std::map<KeyKind, std::string> kNames{
      {KeyKind::RightAlt, "Alt_R"}, {KeyKind::Escape, "Escape"}, {KeyKind::LeftShift, "Shift_L"}};
  Guarded<std::vector<std::string>> events_;
  const PlainHook hook_{[this](KeyToken key, bool down) {
    const auto name = kNames.find(key.kind);
    if (name != kNames.end()) events_.lock()->push_back(name->second + (down ? " down" : " up"));
    return false;
  }};
};

// Takes from the hooks installed before it every release of a function key, as another program's
// newer hook may.
std::unique_ptr<PlainHook> swallow_releases(int function_key) {
  const KeyToken swallowed{KeyKind::Function, static_cast<std::uint8_t>(function_key)};
  return std::make_unique<PlainHook>(
      [swallowed](KeyToken key, bool down) { return !down && key == swallowed; });
}

class Probe {
 public:
  json answer(const std::string& request, const json& argument) {
    if (request == "notepadText") return notepad_text();
    if (request == "passedKeys") return passed_keys_.take();
    if (request == "copy") return clipboard_->write_text(argument.get<std::string>()).has_value();
    if (request == "clipboard") return clipboard_->read_text().value_or("");
    if (request == "window") return describe_window(window_titled(argument));
    if (request == "swallowReleases") {
      release_swallower_ = swallow_releases(argument);
      return true;
    }
    if (request == "hasOpenMenu") return IsWindowVisible(FindWindowW(L"#32768", nullptr)) != 0;
    if (request == "post") {
      return PostMessageW(window_titled(argument[0]), argument[1], argument[2], argument[3]) != 0;
    }
    throw std::invalid_argument(request);
  }

 private:
  PassedKeys passed_keys_;
  std::unique_ptr<PlainHook> release_swallower_;
  const std::unique_ptr<Clipboard> clipboard_ = make_clipboard();
};

}  // namespace
}  // namespace mirel

int main() {
  mirel::Probe probe;
  while (const auto line = mirel::read_line()) {
    const auto call = nlohmann::json::parse(*line);
    mirel::write_line(probe.answer(call[0], call[1]).dump());
  }
}

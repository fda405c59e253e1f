// Presses keys on Xvfb's own keyboard device, so that they count as real and not as synthetic.
// Answers each line "press <key>", "release <key>", "click <mouse button>", "repeat on|off" or
// "modifiers -" with the modifier mask. Clicking here, without starting a program for it, makes a
// click as prompt as a hand's.
#include <iostream>
#include <span>
#include <string>

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

namespace {

XDevice* open_keyboard(Display* display) {
  int count = 0;
  XDeviceInfo* devices = XListInputDevices(display, &count);
  for (const XDeviceInfo& device : std::span(devices, count)) {
    if (std::string_view(device.name) == "Xvfb keyboard") return XOpenDevice(display, device.id);
  }
  return nullptr;
}

// Right Alt stays the same key on layouts that make it AltGr.
KeyCode key_named(Display* display, const std::string& name) {
  constexpr KeyCode kRightAlt = 108;
  return name == "Alt_R" ? kRightAlt : XKeysymToKeycode(display, XStringToKeysym(name.c_str()));
}

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  XDevice* keyboard = display ? open_keyboard(display) : nullptr;
  if (!keyboard) {
    std::cerr << "There is no Xvfb keyboard\n";
    return 1;
  }
  // Otherwise a key would repeat whenever a busy machine delays its release.
  XAutoRepeatOff(display);

  for (std::string verb, name; std::cin >> verb >> name;) {
    if (verb == "click") {
      const unsigned button = std::stoul(name);
      for (const bool down : {true, false})
        XTestFakeButtonEvent(display, button, down, CurrentTime);
    } else if (verb == "repeat") {
      // The server's keys repeat as a keyboard's would, until this is said again.
      (name == "on" ? XAutoRepeatOn : XAutoRepeatOff)(display);
    } else if (verb != "modifiers") {
      const KeyCode key = key_named(display, name);
      XTestFakeDeviceKeyEvent(display, keyboard, key, verb == "press", nullptr, 0, CurrentTime);
    }
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    std::cout << int{state.mods} << std::endl;
  }
}

#include "platform/linux/x11_connection.h"

#include <poll.h>

#include "core/base/text.h"

#include <X11/Xlibint.h>

namespace mirel {
namespace {

constexpr long kWholeProperty = 0x1FFFFFFF;

// Xlib's error handler belongs to the whole process: the default one exits, and GTK and WebKit swap
// in their own at any time. An error that is refused while it is decoded reaches none of them.
void ignore_errors(Display* display) {
  for (int code = BadRequest; code <= LastExtensionError; ++code) {
    XESetWireToError(display, code, [](Display*, XErrorEvent*, xError*) { return False; });
  }
}

}  // namespace

Result<XConnection> XConnection::open() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return failure("cannot open the display \"{}\"", XDisplayName(nullptr));
  ignore_errors(display);
  return XConnection(display);
}

::Window XConnection::create_helper_window() const {
  XSetWindowAttributes attributes{.event_mask = PropertyChangeMask};
  return XCreateWindow(display(), root(), 0, 0, 1, 1, 0, 0, InputOnly, nullptr, CWEventMask,
                       &attributes);
}

std::optional<::Window> XConnection::active_window() const {
  const auto active = numbers(root(), atom("_NET_ACTIVE_WINDOW"));
  return active.empty() ? std::nullopt : std::optional(active.front());
}

std::optional<XProperty> XConnection::property(::Window window, Atom name) const {
  XProperty property;
  int format = 0;
  unsigned long count = 0;
  unsigned long unread = 0;
  unsigned char* data = nullptr;
  const int status =
      XGetWindowProperty(display(), window, name, 0, kWholeProperty, False, AnyPropertyType,
                         &property.type, &format, &count, &unread, &data);
  const std::unique_ptr<unsigned char, ReleaseWith<XFree>> owner(data);
  if (status != Success || property.type == None) return std::nullopt;

  if (format == 8) property.bytes.assign(reinterpret_cast<const char*>(data), count);
  if (format == 32) {
    const auto* first = reinterpret_cast<const unsigned long*>(data);
    property.numbers.assign(first, first + count);
  }
  return property;
}

std::vector<unsigned long> XConnection::numbers(::Window window, Atom name) const {
  return property(window, name).value_or(XProperty{}).numbers;
}

void XConnection::set_bytes(::Window window, Atom name, Atom type, std::string_view bytes) const {
  XChangeProperty(display(), window, name, type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(bytes.data()),
                  static_cast<int>(bytes.size()));
}

void XConnection::set_numbers(::Window window, Atom name, Atom type,
                              std::span<const unsigned long> numbers) const {
  XChangeProperty(display(), window, name, type, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(numbers.data()),
                  static_cast<int>(numbers.size()));
}

std::optional<XEvent> XConnection::next_event(Instant deadline) const {
  while (!XPending(display())) {
    const auto remaining_ms = whole_milliseconds(deadline - std::chrono::steady_clock::now());
    if (remaining_ms == 0) return std::nullopt;
    pollfd server{.fd = ConnectionNumber(display()), .events = POLLIN};
    poll(&server, 1, static_cast<int>(remaining_ms));
  }
  XEvent event;
  XNextEvent(display(), &event);
  return event;
}

void XConnection::discard_events() const {
  while (next_event(Instant{})) {
  }
}

std::string property_text(const XProperty& property) {
  if (property.type != XA_STRING) return to_valid_utf8(property.bytes);
  std::string text;
  for (const unsigned char byte : property.bytes) append_character(text, byte);
  return text;
}

}  // namespace mirel

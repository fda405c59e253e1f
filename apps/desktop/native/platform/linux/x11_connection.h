#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"
#include "core/base/time.h"
#include "platform/linux/release_with.h"

// Last, because its macros take ordinary words.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace mirel {

// A window property. Its format decides which of the two lists is filled.
struct XProperty {
  Atom type = None;
  std::string bytes;
  std::vector<unsigned long> numbers;
};

// A connection of our own to the X server, for one thread at a time. Other programs' windows vanish
// whenever they like, so a request that fails is simply without effect.
class XConnection {
 public:
  static Result<XConnection> open();

  Display* display() const { return display_.get(); }
  ::Window root() const { return DefaultRootWindow(display()); }
  Atom atom(const char* name) const { return XInternAtom(display(), name, False); }

  // Never shown; it reports changes of its properties and lives as long as the connection.
  ::Window create_helper_window() const;
  // `None` when no window is active, and nothing when no window manager keeps track.
  std::optional<::Window> active_window() const;

  std::optional<XProperty> property(::Window window, Atom name) const;
  // Empty when the property is missing.
  std::vector<unsigned long> numbers(::Window window, Atom name) const;
  void set_bytes(::Window window, Atom name, Atom type, std::string_view bytes) const;
  void set_numbers(::Window window, Atom name, Atom type,
                   std::span<const unsigned long> numbers) const;

  // Nothing when the deadline passes first.
  std::optional<XEvent> next_event(Instant deadline) const;
  // The server sends some events unasked, which would pile up on a connection that only asks.
  void discard_events() const;

 private:
  explicit XConnection(Display* display) : display_(display) {}

  std::unique_ptr<Display, ReleaseWith<XCloseDisplay>> display_;
};

// Constructs `Service` from a connection of its own.
template <class Service, class... More>
Result<std::unique_ptr<Service>> open_with_connection(More... more) {
  auto connection = XConnection::open();
  if (!connection) return std::unexpected(connection.error());
  return std::make_unique<Service>(std::move(*connection), std::move(more)...);
}

inline Instant deadline_in(Duration patience) {
  return std::chrono::steady_clock::now() + patience;
}

// The text of a property of the type `STRING`, which is Latin-1, or of a UTF-8 type.
std::string property_text(const XProperty& property);

}  // namespace mirel

#include "platform/linux/gdk_event_origin.h"

#include <utility>

namespace mirel {
namespace {

// The event that GDK is delivering, innermost first when a handler runs a loop of its own.
const GdkEvent* delivering = nullptr;

void deliver(GdkEvent* event, gpointer) {
  const GdkEvent* const outer = std::exchange(delivering, event);
  gtk_main_do_event(event);
  delivering = outer;
}

}  // namespace

void watch_events_from_the_display() {
  static const bool watching = (gdk_event_handler_set(deliver, nullptr, nullptr), true);
  (void)watching;
}

bool comes_from_the_display(const GdkEvent* event) { return event == delivering; }

}  // namespace mirel

#pragma once

#include <gtk/gtk.h>

namespace mirel {

// Tells an event that the display has just delivered from a copy that someone sends through GTK
// again. WebKit does that with every key its page leaves unhandled, so that the window's own key
// bindings can have it; to the widget that copy looks the same as the key it came from.
//
// Main thread only, after GTK has been initialised.
void watch_events_from_the_display();
// Whether GDK is delivering `event` itself, right now, from the display. False for a copy.
bool comes_from_the_display(const GdkEvent* event);

}  // namespace mirel

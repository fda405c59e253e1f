#pragma once

#include <gio/gio.h>

namespace mirel {

// Settings for the processes that draw the pages and run their scripts. WebKit passes them nothing
// but the program's own environment, so they are set there, before the first web view; every other
// program that this one starts is given its environment as it was before.
//
// Main thread only.

// Sets each setting the user has not set already.
void set_page_process_environment();

// Takes out of `context` what `set_page_process_environment` added, for a program it starts.
void leave_out_page_process_environment(GAppLaunchContext* context);

}  // namespace mirel

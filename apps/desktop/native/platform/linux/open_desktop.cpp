/*
 * Starts GTK on X11 and puts the platform's services together into one `Desktop`. GTK comes first
 * because the window system needs it initialised. The window system and the screen share one
 * monitor list. When an X11 service cannot be opened, its error is returned in place of the
 * desktop.
 */
#include <gtk/gtk.h>

#include "core/base/text.h"
#include "platform/linux/autostart_entry.h"
#include "platform/linux/gtk_window_system.h"
#include "platform/linux/services.h"
#include "platform/linux/x11_screen.h"
#include "platform/port.h"

namespace mirel {
namespace {

Result<> start_gtk(const DesktopSetup& setup) {
  // Wayland lets no program place its window or watch the keyboard; its X server does.
  gdk_set_allowed_backends("x11");
  // A value that names only another backend would contradict the list above and leave GDK none to
  // open.
  if (g_getenv("GDK_BACKEND")) g_setenv("GDK_BACKEND", "x11", true);
  g_set_prgname(ascii_lower(setup.product_name).c_str());
  g_set_application_name(setup.product_name.c_str());
  if (gtk_init_check(nullptr, nullptr)) return {};

  const char* const display = g_getenv("DISPLAY");
  if (!display || !*display) return failure("there is no display: DISPLAY is not set");
  return failure("cannot open the display {}", display);
}

// Turns an opened service into a plain outcome, so that services of different types can go through
// one loop. On failure `place` stays as it was.
template <class Service>
Result<> keep(std::unique_ptr<Service>& place, Result<std::unique_ptr<Service>> opened) {
  if (!opened) return std::unexpected(opened.error());
  place = std::move(*opened);
  return {};
}

}  // namespace

Result<Desktop> open_desktop(const DesktopSetup& setup) {
  if (const auto started = start_gtk(setup); !started) return std::unexpected(started.error());

  const auto monitors = std::make_shared<MonitorList>();
  Desktop desktop{
      .window_system =
          make_gtk_window_system(setup.data_dir / "webview", monitors, setup.web_process_per_view),
      .audio_input = make_pulse_audio_input(setup.product_name),
      .sound_player = make_pulse_sound_player(setup.product_name),
      .launch_at_login = make_autostart_entry(setup),
  };
  // The list is complete before the loop begins, so all five are tried in this order even if the
  // first fails. The earliest error is the one returned, and the services already opened are
  // destroyed with `desktop`.
  for (const Result<>& opened : {keep(desktop.screen, open_x11_screen(monitors)),
                                 keep(desktop.keyboard_hook, open_x11_keyboard_hook()),
                                 keep(desktop.synthetic_input, open_x11_synthetic_input()),
                                 keep(desktop.clipboard, open_x11_clipboard()),
                                 keep(desktop.foreground, open_x11_foreground())}) {
    if (!opened) return std::unexpected(opened.error());
  }
  return desktop;
}

void report_fatal_error(std::string_view, std::string_view message) {
  fmt::print(stderr, "{}\n", message);
}

}  // namespace mirel

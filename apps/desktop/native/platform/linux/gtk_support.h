#pragma once

#include <gtk/gtk.h>

#include <memory>

#include "platform/linux/glib_support.h"
#include "platform/tray_icon.h"

namespace mirel {

// A window or a menu; GTK itself holds their reference.
using OwnedWidget = std::unique_ptr<GtkWidget, ReleaseWith<gtk_widget_destroy>>;

inline GRef<GdkPixbuf> to_pixbuf(const RgbaImage& image) {
  g_autoptr(GBytes) pixels = g_bytes_new(image.pixels.data(), image.pixels.size());
  return GRef<GdkPixbuf>(gdk_pixbuf_new_from_bytes(pixels, GDK_COLORSPACE_RGB, true, 8, image.width,
                                                   image.height, 4 * image.width));
}

}  // namespace mirel

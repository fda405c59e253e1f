// A window with a text field, titled by its argument. It prints a line for each key and each change
// of focus, and its whole text in base64 after each change.
#include <cstring>
#include <iostream>

#include <gtk/gtk.h>

namespace {

constexpr int kIconSide = 32;
// Read by gdk_pixbuf_fill as RGBA: red 0x2E, green 0x7D, blue 0x32, and alpha 0xFF for opaque.
constexpr guint32 kIconColour = 0x2E7D32FF;

void print_text(GtkTextBuffer* buffer) {
  g_autofree char* text = nullptr;
  g_object_get(buffer, "text", &text, nullptr);
  // Base64 keeps text with line breaks on one output line: "a", a newline and "b" become "YQpi".
  // Empty text leaves nothing after "text ".
  g_autofree char* encoded = g_base64_encode(reinterpret_cast<guchar*>(text), std::strlen(text));
  std::cout << "text " << encoded << std::endl;
}

gboolean print_key(GtkWidget*, GdkEventKey* event) {
  // The name belongs to GDK and must not be freed; it is null for a key value without a name.
  const char* name = gdk_keyval_name(event->keyval);
  std::cout << (event->type == GDK_KEY_PRESS ? "press " : "release ") << (name ? name : "?")
            << std::endl;
  // Window handlers run before the focused field gets the key, so stopping the event here would
  // keep typing out of the field.
  return GDK_EVENT_PROPAGATE;
}

gboolean print_focus(GtkWidget*, GdkEventFocus* event) {
  std::cout << (event->in ? "focus in" : "focus out") << std::endl;
  return GDK_EVENT_PROPAGATE;
}

GtkWidget* make_text_field() {
  GtkWidget* field = gtk_text_view_new();
  g_object_set(field, "wrap-mode", GTK_WRAP_WORD_CHAR, "left-margin", 16, "top-margin", 16,
               nullptr);
  g_signal_connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(field)), "changed",
                   G_CALLBACK(print_text), nullptr);
  return field;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GdkPixbuf* icon = gdk_pixbuf_new(GDK_COLORSPACE_RGB, true, 8, kIconSide, kIconSide);
  // A new pixbuf's pixels are uninitialised until filled.
  gdk_pixbuf_fill(icon, kIconColour);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  g_object_set(window, "title", argc > 1 ? argv[1] : "", "icon", icon, "default-width", 640,
               "default-height", 320, nullptr);
  gtk_container_add(GTK_CONTAINER(window), make_text_field());
  g_signal_connect(window, "key-press-event", G_CALLBACK(print_key), nullptr);
  g_signal_connect(window, "key-release-event", G_CALLBACK(print_key), nullptr);
  g_signal_connect(window, "focus-in-event", G_CALLBACK(print_focus), nullptr);
  g_signal_connect(window, "focus-out-event", G_CALLBACK(print_focus), nullptr);
  g_signal_connect(window, "destroy", gtk_main_quit, nullptr);
  // Shown only once the handlers are connected, so that the first focus change is printed too.
  gtk_widget_show_all(window);
  gtk_main();
}

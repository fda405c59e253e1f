// Poses as the desktop's clipboard manager. It prints "ready", then the text that the first program
// to quit hands over, and ends.
#include <iostream>

#include <gtk/gtk.h>

namespace {

gboolean save_clipboard() {
  g_autofree char* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
  std::cout << (text ? text : "") << std::endl;
  gtk_main_quit();
  return GDK_EVENT_PROPAGATE;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* manager = gtk_invisible_new();
  g_signal_connect(manager, "selection-request-event", G_CALLBACK(save_clipboard), nullptr);
  gtk_selection_owner_set(manager, gdk_atom_intern_static_string("CLIPBOARD_MANAGER"),
                          GDK_CURRENT_TIME);
  std::cout << "ready" << std::endl;
  gtk_main();
}

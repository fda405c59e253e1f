#include "platform/linux/gtk_tray_icon.h"

// GTK 3 has deprecated its status icon without offering another that reports a left click.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace mirel {
namespace {

// GDK trips over its own bookkeeping whenever a tray shows a status icon. Nothing comes of it, so
// the user need not read "CRITICAL" at every start.
void log_unless_harmless(const char* domain, GLogLevelFlags level, const char* message, gpointer) {
  if (!g_str_has_prefix(message, "gdk_window_thaw_toplevel_updates")) {
    g_log_default_handler(domain, level, message, nullptr);
  }
}

}  // namespace

StatusIcon::StatusIcon(TraySetup setup) : setup_(std::move(setup)), icon_(gtk_status_icon_new()) {
  g_log_set_handler("Gdk", G_LOG_LEVEL_CRITICAL, log_unless_harmless, nullptr);
  gtk_status_icon_set_name(icon_.get(), setup_.id.c_str());
  gtk_status_icon_set_title(icon_.get(), setup_.tooltip.c_str());
  gtk_status_icon_set_tooltip_text(icon_.get(), setup_.tooltip.c_str());
  show_appearance();
  // GTK made the icon's window under the program's name, the studio's title, and the tray shows it
  // at once. Left for the main loop, the names above could wait while the start-up goes on, and a
  // window list, or a test looking for the studio by its title, would find the icon meanwhile.
  gdk_display_flush(gdk_display_get_default());
  signals_.connect(icon_.get(), "activate", [this] { setup_.on_left_click(); });
  signals_.connect(icon_.get(), "popup-menu",
                   [this](guint button, guint time) { open_menu(button, time); });
}

void StatusIcon::update(TrayAppearance appearance) {
  queue_.post([this, appearance = std::move(appearance)]() mutable {
    setup_.appearance = std::move(appearance);
    show_appearance();
  });
}

void StatusIcon::show_appearance() {
  gtk_status_icon_set_from_pixbuf(icon_.get(), to_pixbuf(setup_.appearance.icon).get());
}

void StatusIcon::open_menu(guint button, guint time) {
  menu_signals_.emplace();
  menu_.reset(build_menu(setup_.appearance.menu));
  gtk_menu_popup(GTK_MENU(menu_.get()), nullptr, nullptr, gtk_status_icon_position_menu,
                 icon_.get(), button, time);
}

GtkWidget* StatusIcon::build_menu(const std::vector<MenuEntry>& entries) {
  GtkWidget* const menu = gtk_menu_new();
  for (const MenuEntry& entry : entries) {
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), build_item(entry));
  }
  gtk_widget_show_all(menu);
  return menu;
}

GtkWidget* StatusIcon::build_item(const MenuEntry& entry) {
  if (entry.kind == MenuEntry::Separator) return gtk_separator_menu_item_new();

  const bool has_mark = entry.kind == MenuEntry::CheckItem;
  GtkWidget* const item = has_mark ? gtk_check_menu_item_new_with_label(entry.text.c_str())
                                   : gtk_menu_item_new_with_label(entry.text.c_str());
  if (has_mark) gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), entry.checked);
  if (entry.kind == MenuEntry::Submenu) {
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), build_menu(entry.entries));
  } else {
    menu_signals_->connect(item, "activate", [this, id = entry.id] { setup_.on_menu_entry(id); });
  }
  return item;
}

}  // namespace mirel

#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <vector>

#include "platform/linux/gtk_support.h"
#include "platform/linux/main_loop.h"
#include "platform/tray_icon.h"

namespace mirel {

// An icon for the X11 system tray. Without a tray it waits for one, because at login the panel
// often starts after this program.
class StatusIcon final : public TrayIcon {
 public:
  explicit StatusIcon(TraySetup setup);

  void update(TrayAppearance appearance) override;

 private:
  void show_appearance();
  void open_menu(guint button, guint time);
  GtkWidget* build_menu(const std::vector<MenuEntry>& entries);
  GtkWidget* build_item(const MenuEntry& entry);

  TraySetup setup_;
  GRef<GtkStatusIcon> icon_;
  // Built anew each time it opens, so its marks show the settings and never the last click.
  OwnedWidget menu_;
  std::optional<Signals> menu_signals_;
  Signals signals_;
  MainLoopQueue queue_;
};

}  // namespace mirel

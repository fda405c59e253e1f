#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mirel {

struct MenuEntry {
  enum Kind { Item, CheckItem, Submenu, Separator };

  Kind kind = Item;
  std::string id;
  std::string text;
  bool checked = false;
  std::vector<MenuEntry> entries;  // of a submenu
  // Where the menu takes the focus, the user's application has it back before the entry acts.
  bool returns_focus = false;
};

// Four bytes a pixel (red, green, blue, alpha, not premultiplied), rows from the top.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

struct TrayAppearance {
  RgbaImage icon;
  // Opens on a right click. Choosing a check item does not change its mark; `update` does.
  std::vector<MenuEntry> menu;
};

// The functions run on the thread of `WindowSystem::run`.
struct TraySetup {
  std::string id;
  std::string tooltip;
  TrayAppearance appearance;
  std::function<void()> on_left_click;
  std::function<void(std::string_view id)> on_menu_entry;
};

// The icon in the notification area.
class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
  // Callable from any thread; never waits.
  virtual void update(TrayAppearance appearance) = 0;
};

}  // namespace mirel

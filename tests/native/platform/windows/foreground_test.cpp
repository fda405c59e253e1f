#include <gmock/gmock.h>

#include "core/base/files.h"
#include "platform/windows/icon_pixels.h"
#include "platform/windows/services.h"

namespace mirel {
namespace {

using testing::ElementsAre;
using testing::Field;

using OwnedWindow = Owned<HWND, DestroyWindow>;

OwnedWindow make_window(const wchar_t* class_name, const wchar_t* title, HWND parent = nullptr) {
  return OwnedWindow(CreateWindowExW(0, class_name, title, parent ? WS_CHILD : WS_POPUP, 0, 0, 9, 9,
                                     parent, nullptr, nullptr, nullptr));
}

WindowId id_of(const OwnedWindow& window) { return reinterpret_cast<WindowId>(window.get()); }

TEST(WindowsForeground, DescribesAWindowItsDescendantsAndItsProgram) {
  const auto foreground = make_foreground();
  const auto frame = make_window(L"Static", L" বাংলা \xD800 ");
  const auto child = make_window(L"Button", L"", frame.get());
  const auto grandchild = make_window(L"Edit", L"", child.get());

  EXPECT_EQ(foreground->title(id_of(frame)), " বাংলা \uFFFD ");
  EXPECT_THAT(foreground->child_windows(id_of(frame)),
              ElementsAre(Field(&ChildWindow::class_name, "Button"),
                          testing::FieldsAre(id_of(grandchild), GetCurrentProcessId(), "Edit")));

  const auto image = foreground->query_process_image(foreground->process_id(id_of(frame)));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->exe_name, "platform_windows_test.exe");
  EXPECT_EQ(path_from_utf8(image->exe_path), executable_path());
  EXPECT_TRUE(foreground->executable_icon(image->exe_path));
}

TEST(WindowsForeground, KnowsNothingOfAWindowThatHasGone) {
  const auto foreground = make_foreground();
  const WindowId gone = id_of(make_window(L"Static", L"gone"));
  EXPECT_EQ(foreground->title(gone), "");
  EXPECT_FALSE(foreground->query_process_image(foreground->process_id(gone)));
  EXPECT_FALSE(foreground->window_icon(gone));
}

TEST(WindowsForeground, ReadsAWindowsIconTopRowFirst) {
  const OwnedIcon icon = make_icon({1, 2, {10, 20, 30, 255, 40, 50, 60, 128}});
  const auto window = make_window(L"Static", L"");
  SendMessageW(window.get(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon.get()));

  const auto bitmap = make_foreground()->window_icon(id_of(window));
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(std::pair(bitmap->width, bitmap->height), std::pair(1u, 2u));
  EXPECT_THAT(bitmap->bgra, ElementsAre(30, 20, 10, 255, 60, 50, 40, 128));
}

TEST(WindowsForeground, ReadsTheMaskOfAnIconWithoutAlpha) {
  const BYTE second_pixel_hidden[] = {0b0100'0000, 0};
  const BYTE colours[] = {1, 2, 3, 0, 4, 5, 6, 0};
  const OwnedIcon icon(CreateIcon(nullptr, 2, 1, 1, 32, second_pixel_hidden, colours));

  const auto bitmap = read_icon(icon.get());
  ASSERT_TRUE(bitmap && bitmap->mask);
  EXPECT_THAT(*bitmap->mask, ElementsAre(0, 0, 0, 0, 255, 255, 255, 0));
}

}  // namespace
}  // namespace mirel

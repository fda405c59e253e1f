/*
 * Checks the way of an application's icon from a bitmap to a PNG, to a file named after the
 * application, and to the data URL the pages show. The first tests compare icons by decoding the
 * PNG again, since pixels matter there and not the encoding. The cache tests open fake windows,
 * let detect_target_app() describe them, and look at the files in a temporary folder. A counter on
 * the fake shows when an icon was taken from the cache.
 */
#include "injector/app_icon_cache.h"

#include <random>

#include <gmock/gmock.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "injector/icon_png.h"
#include "tests/support/desktop/fake_foreground.h"
#include "tests/support/temp_dir.h"

namespace mirel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Key;
using testing::Pair;
using Bytes = std::vector<std::uint8_t>;

// It has a colour, but its alpha is 0 and there is no mask.
const IconBitmap kInvisibleIcon{1, 1, {9, 9, 9, 0}};

// Asks for four channels whatever the file holds, so pixels can be compared byte by byte. Without
// a PNG, value() throws and fails the test.
Bytes decoded_rgba(const std::optional<std::string>& png) {
  int width = 0, height = 0;
  const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.value().data()), int(png->size()),
                            &width, &height, nullptr, 4),
      stbi_image_free);
  return Bytes(pixels.get(), pixels.get() + width * height * 4);
}

TEST(IconPng, TakesTransparencyFromTheAlphaChannelOrElseFromTheMask) {
  // In the mask 0 means opaque and 255 transparent, so it calls the first pixel opaque and the
  // second transparent.
  const Bytes mask{0, 0, 0, 0, 255, 255, 255, 0};
  const Bytes without_alpha{1, 2, 3, 0, 4, 5, 6, 0};
  // Blue and red change places. One alpha above 0 is enough to trust the alpha channel for the
  // whole icon, so the first pixel stays transparent against the mask.
  EXPECT_EQ(decoded_rgba(icon_to_png({2, 1, {1, 2, 3, 0, 4, 5, 6, 77}, mask})),
            (Bytes{3, 2, 1, 0, 6, 5, 4, 77}));
  EXPECT_EQ(decoded_rgba(icon_to_png({2, 1, without_alpha, mask})),
            (Bytes{3, 2, 1, 255, 6, 5, 4, 0}));
  // With neither alpha nor mask, the icon is opaque.
  EXPECT_EQ(decoded_rgba(icon_to_png({2, 1, without_alpha, Bytes{}})),
            (Bytes{3, 2, 1, 255, 6, 5, 4, 255}));
}

TEST(IconPng, RefusesInvisibleAndMalformedIcons) {
  EXPECT_EQ(icon_to_png(kInvisibleIcon), std::nullopt);
  // No alpha, and a mask that hides the one pixel.
  EXPECT_EQ(icon_to_png({1, 1, {9, 9, 9, 0}, Bytes(4, 255)}), std::nullopt);
  EXPECT_EQ(icon_to_png({}), std::nullopt);
  // Four pixels need 16 bytes, so this is one short. The next icon has all its bytes but is wider
  // than the 256 accepted below.
  EXPECT_EQ(icon_to_png({2, 2, Bytes(15, 255)}), std::nullopt);
  EXPECT_EQ(icon_to_png({257, 1, Bytes(257 * 4, 255)}), std::nullopt);
}

TEST(IconPng, ScalesDownAnIconTooDetailedForTheStudio) {
  IconBitmap noise{256, 256, Bytes(256 * 256 * 4)};
  // Noise hardly compresses, so at full size the file would be too large. The default seed makes
  // it the same in each run.
  std::ranges::generate(noise.bgra, std::mt19937());
  const auto png = icon_to_png(noise);
  EXPECT_LE(png.value().size(), kLargestIconFileBytes);
  // Keeps the scaling from going further than 64 by 64 pixels.
  EXPECT_GE(decoded_rgba(png).size(), 64u * 64 * 4);
}

TEST(AppIconKey, IsASafeFileName) {
  // Letters become lower case, and a run of other characters turns into one underscore, dropped at
  // either end. The ending is cut as ".exe" or ".EXE" but not as ".Exe", whose dot turns into an
  // underscore. A name with nothing left becomes "app", and a long one is cut to 48 characters.
  const std::pair<std::string, std::string> cases[] = {
      {"SETUP.EXE", "proc_setup"},
      {"Foo.Exe", "proc_foo_exe"},
      {"../Mý App-2_.exe", "proc_m_app-2"},
      {" ?. ", "proc_app"},
      {std::string(60, 'x'), "proc_" + std::string(48, 'x')},
  };
  for (const auto& [exe_name, key] : cases) EXPECT_EQ(app_icon_key({.exe_name = exe_name}), key);
}

class AppIconCacheTest : public testing::Test {
 protected:
  // Opens the app's window and then asks for the icon of whichever app is detected in the
  // foreground.
  std::optional<std::string> cache_icon_of(FakeApp app) {
    foreground.open(std::move(app));
    return cache.ensure_app_icon(detect_target_app(foreground).value());
  }

  TempDir data;
  FakeForeground foreground;
  AppIconCache cache{foreground, data.path()};
};

TEST_F(AppIconCacheTest, StoresAnIconUnderItsPathAndItsNameAndAsksForItOnlyOnce) {
  EXPECT_EQ(cache_icon_of({.exe_name = "Editor.exe", .window_icon = plain_icon()}),
            "editor_342deedf");
  EXPECT_EQ(data.read("app_icons/editor_342deedf.png"), icon_to_png(plain_icon()));
  EXPECT_EQ(data.read("app_icons/proc_editor.png"), icon_to_png(plain_icon()));

  // This window has no icon, so the key can come from the cache alone, whatever the case of the
  // name. Without a path, the next line falls back to the key made from the name.
  EXPECT_EQ(cache_icon_of({.exe_name = "EDITOR.EXE"}), "editor_342deedf");
  EXPECT_EQ(cache.ensure_app_icon({.exe_name = "editor.exe"}), "proc_editor");
  EXPECT_EQ(foreground.reading_icon.count(), 1);
}

TEST_F(AppIconCacheTest, LeavesTheIconOfANamesakeAlone) {
  // Another program of the same name may have stored this file. The new icon goes under its path's
  // key and does not overwrite it.
  data.write("app_icons/proc_editor.png", "earlier");
  EXPECT_TRUE(cache_icon_of({.exe_name = "editor.exe", .window_icon = plain_icon()}));
  EXPECT_EQ(data.read("app_icons/proc_editor.png"), "earlier");
}

TEST_F(AppIconCacheTest, LooksFurtherWhenAnIconIsInvisible) {
  // With no visible icon anywhere there is neither a key nor a file.
  EXPECT_EQ(cache_icon_of({.exe_name = "old.exe", .window_icon = kInvisibleIcon}), std::nullopt);
  EXPECT_THAT(cache.load_app_icons_map(), IsEmpty());

  // The window's icon is tried first, then that of the executable.
  cache_icon_of(
      {.exe_name = "a.exe", .window_icon = kInvisibleIcon, .executable_icon = plain_icon()});
  EXPECT_EQ(data.read("app_icons/proc_a.png"), icon_to_png(plain_icon()));

  const WindowId hosted = foreground.open({.window_icon = plain_icon()});
  const WindowId frame = foreground.open({.window_icon = kInvisibleIcon});
  // When the frame's own icon is invisible, that of the hosted window is used. There is no program
  // name, hence "proc_app".
  EXPECT_EQ(cache.ensure_app_icon({.hwnd = frame, .app_hwnd = hosted}), "proc_app");
}

TEST_F(AppIconCacheTest, GivesNoKeyWhenTheIconCannotBeStored) {
  // A file of this name prevents the folder from being created.
  data.write("app_icons", "a file in the folder's place");
  EXPECT_EQ(cache_icon_of({.exe_name = "editor.exe", .window_icon = plain_icon()}), std::nullopt);
}

TEST_F(AppIconCacheTest, ListsOnlyPngFilesOfASensibleSize) {
  data.write("app_icons/small.png", "abcd");
  // 65,536 bytes is the largest size accepted. Empty files, "PNG" in capitals and folders are
  // passed over as well.
  data.write("app_icons/largest.png", std::string(65'536, 'x'));
  data.write("app_icons/huge.png", std::string(65'537, 'x'));
  data.write("app_icons/empty.png", "");
  data.write("app_icons/upper.PNG", "x");
  data.write("app_icons/folder.png/inner.png", "x");
  EXPECT_THAT(cache.load_app_icons_map(),
              ElementsAre(Key("largest"), Pair("small", "data:image/png;base64,YWJjZA==")));

  for (int i = 0; i < 130; ++i) {
    fs::copy_file(data / "app_icons/small.png", data / fmt::format("app_icons/{}.png", i));
  }
  // 130 copies and the two files above make 132 that qualify, but the list stops at 128.
  EXPECT_EQ(cache.load_app_icons_map().size(), 128u);
}

}  // namespace
}  // namespace mirel

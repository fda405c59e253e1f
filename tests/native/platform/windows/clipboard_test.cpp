#include <cstring>
#include <future>
#include <map>

#include <gtest/gtest.h>

#include "platform/windows/services.h"
#include "platform/windows/win32.h"

namespace mirel {
namespace {

using Formats = std::map<UINT, std::string>;

// The clipboard as another program sees it.
class OtherProgram {
 public:
  OtherProgram() {
    while (!OpenClipboard(window_.get())) Sleep(1);
  }
  ~OtherProgram() { CloseClipboard(); }

  void copy(const Formats& formats) {
    EmptyClipboard();
    for (const auto& [format, bytes] : formats) {
      const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
      std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
      GlobalUnlock(memory);
      SetClipboardData(format, memory);
    }
  }

  std::string paste(UINT format) {
    const HGLOBAL memory = GetClipboardData(format);
    if (!memory) return {};
    std::string bytes(static_cast<const char*>(GlobalLock(memory)), GlobalSize(memory));
    GlobalUnlock(memory);
    return bytes;
  }

 private:
  const Owned<HWND, DestroyWindow> window_{CreateWindowExW(
      0, L"Static", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)};
};

template <class T>
std::string bytes_of(const T& value) {
  return {reinterpret_cast<const char*>(&value), sizeof value};
}

TEST(WindowsClipboard, CarriesTextUnchangedAndCountsEveryWrite) {
  const auto clipboard = make_clipboard();
  const std::uint32_t before = clipboard->sequence_number();
  ASSERT_TRUE(clipboard->write_text("আমি 🎉\r\nb\nc"));
  const std::uint32_t after = clipboard->sequence_number();
  EXPECT_NE(after, before);

  EXPECT_EQ(OtherProgram().paste(CF_UNICODETEXT), bytes_of(L"আমি 🎉\r\nb\nc"));
  EXPECT_NE(OtherProgram().paste(CF_TEXT), "");
  EXPECT_EQ(clipboard->read_text(), "আমি 🎉\r\nb\nc");
  EXPECT_FALSE(clipboard->read_image());
  EXPECT_EQ(clipboard->sequence_number(), after) << "pasting must not look like a new copy";
}

TEST(WindowsClipboard, EndsATextAtItsTerminatorHoweverLargeItsMemoryIs) {
  OtherProgram().copy({{CF_UNICODETEXT, bytes_of(L"kept\0left over")}});
  EXPECT_EQ(make_clipboard()->read_text(), "kept");
}

TEST(WindowsClipboard, PutsAPictureBackInBothOfItsFormats) {
  const BITMAPV5HEADER header{.bV5Size = sizeof header,
                              .bV5Width = 1,
                              .bV5Height = 1,
                              .bV5Planes = 1,
                              .bV5BitCount = 32,
                              .bV5AlphaMask = 0xFF000000};
  const Formats picture{{CF_DIBV5, bytes_of(header) + "\x10\x20\x30\x80"},
                        {RegisterClipboardFormatW(L"PNG"), "\x89PNG and the rest"}};
  OtherProgram().copy(picture);

  const auto clipboard = make_clipboard();
  EXPECT_FALSE(clipboard->read_text());
  const auto saved = clipboard->read_image();
  ASSERT_TRUE(saved);
  ASSERT_TRUE(clipboard->write_text("transcript"));
  ASSERT_TRUE(clipboard->write_image(*saved));

  for (const auto& [format, bytes] : picture) EXPECT_EQ(OtherProgram().paste(format), bytes);
  EXPECT_FALSE(clipboard->read_text());
}

TEST(WindowsClipboard, WaitsForAProgramThatHoldsItBrieflyAndGivesUpOnOneThatKeepsIt) {
  const auto clipboard = make_clipboard();
  const auto write = [&](const char* text) {
    return std::async(std::launch::async,
                      [&clipboard, text] { return clipboard->write_text(text); });
  };

  std::optional<OtherProgram> holder(std::in_place);
  auto patient = write("first");
  patient.wait_for(std::chrono::milliseconds(20));
  holder.reset();
  EXPECT_TRUE(patient.get());

  holder.emplace();
  EXPECT_EQ(write("second").get(), failure("another program is holding the clipboard"));
  holder.reset();
  EXPECT_EQ(clipboard->read_text(), "first");
}

}  // namespace
}  // namespace mirel

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/windows/services.h"
#include "platform/windows/win32.h"

namespace mirel {
namespace {

// Clipboard histories and remote desktops open the clipboard for a moment after every change.
constexpr int kOpenAttempts = 30;
constexpr DWORD kOpenPauseMs = 10;

struct Content {
  UINT format;
  std::string bytes;
};

// The clipboard, held against everyone else.
class HeldClipboard {
 public:
  HeldClipboard() {
    for (int attempt = 1; !(held_ = OpenClipboard(owner_.get())) && attempt < kOpenAttempts;
         ++attempt) {
      Sleep(kOpenPauseMs);
    }
  }
  ~HeldClipboard() {
    if (held_) CloseClipboard();
  }

  explicit operator bool() const { return held_; }

 private:
  // Opened without a window, the clipboard can be taken away by the next program that does the
  // same. The window goes again at once: whoever copies next would wait for it to answer a message.
  const Owned<HWND, DestroyWindow> owner_{CreateWindowExW(0, L"Message", nullptr, 0, 0, 0, 0, 0,
                                                          HWND_MESSAGE, nullptr, nullptr, nullptr)};
  bool held_ = false;
};

std::optional<std::string> read_format(UINT format) {
  const HANDLE memory = GetClipboardData(format);
  const void* data = memory ? GlobalLock(memory) : nullptr;
  if (!data) return std::nullopt;
  const Owned<HGLOBAL, GlobalUnlock> unlock(memory);
  return std::string(static_cast<const char*>(data), GlobalSize(memory));
}

bool write_format(const Content& content) {
  Owned<HGLOBAL, GlobalFree> memory(GlobalAlloc(GMEM_MOVEABLE, content.bytes.size()));
  void* data = memory ? GlobalLock(memory.get()) : nullptr;
  if (!data) return false;
  std::memcpy(data, content.bytes.data(), content.bytes.size());
  GlobalUnlock(memory.get());
  if (!SetClipboardData(content.format, memory.get())) return false;
  memory.release();  // the system's from here on
  return true;
}

UINT png_format() { return RegisterClipboardFormatW(L"PNG"); }

// Windows lists what was copied before what it can derive from that.
UINT original_bitmap_format() {
  UINT format = 0;
  do {
    format = EnumClipboardFormats(format);
  } while (format != 0 && format != CF_DIB && format != CF_DIBV5);
  return format;
}

// A picture is often there twice: as a bitmap, which every program can paste, and as a PNG, which
// alone keeps its transparency. Both are kept, each behind one of these.
constexpr std::string_view kPackedImage = "windows-formats";
struct PackedHeader {
  std::uint64_t format;
  std::uint64_t size;
};

void pack(std::string& packed, UINT format, std::string_view bytes) {
  const PackedHeader header{format, bytes.size()};
  packed.append(reinterpret_cast<const char*>(&header), sizeof header).append(bytes);
}

std::vector<Content> unpack(std::string_view packed) {
  std::vector<Content> contents;
  for (PackedHeader header; packed.size() >= sizeof header;) {
    std::memcpy(&header, packed.data(), sizeof header);
    const std::string_view bytes = packed.substr(sizeof header, header.size);
    contents.push_back({static_cast<UINT>(header.format), std::string(bytes)});
    packed.remove_prefix(sizeof header + bytes.size());
  }
  return contents;
}

class SystemClipboard final : public Clipboard {
 public:
  // Line ends stay as they are in both directions, or a text would not be put back as it was.
  Result<std::string> read_text() override {
    return while_held([]() -> Result<std::string> {
      const auto bytes = read_format(CF_UNICODETEXT);
      if (!bytes) return failure("the clipboard holds no text");
      const std::wstring_view units(reinterpret_cast<const wchar_t*>(bytes->data()),
                                    bytes->size() / sizeof(wchar_t));
      return native_to_utf8(units.substr(0, units.find(L'\0')));
    });
  }

  Result<> write_text(std::string_view text) override {
    const std::wstring units = to_wide(text) + L'\0';
    const auto* bytes = reinterpret_cast<const char*>(units.data());
    return replace({{CF_UNICODETEXT, std::string(bytes, units.size() * sizeof(wchar_t))}});
  }

  Result<ClipboardImage> read_image() override {
    return while_held([]() -> Result<ClipboardImage> {
      ClipboardImage image{std::string(kPackedImage)};
      for (const UINT format : {png_format(), original_bitmap_format()}) {
        if (const auto bytes = read_format(format)) pack(image.bytes, format, *bytes);
      }
      if (image.bytes.empty()) return failure("the clipboard holds no image");
      return image;
    });
  }

  Result<> write_image(const ClipboardImage& image) override {
    return replace(unpack(image.bytes));
  }

  std::uint32_t sequence_number() override { return GetClipboardSequenceNumber(); }

 private:
  template <class Work>
  std::invoke_result_t<Work> while_held(Work work) {
    const std::lock_guard lock(mutex_);
    const HeldClipboard clipboard;
    if (!clipboard) return failure("another program is holding the clipboard");
    return work();
  }

  Result<> replace(const std::vector<Content>& contents) {
    return while_held([&]() -> Result<> {
      if (EmptyClipboard() && std::ranges::all_of(contents, write_format)) return {};
      return std::unexpected(last_error_text());
    });
  }

  std::mutex mutex_;
};

}  // namespace

std::unique_ptr<Clipboard> make_clipboard() { return std::make_unique<SystemClipboard>(); }

}  // namespace mirel

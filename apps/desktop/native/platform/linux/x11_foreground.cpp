#include <mutex>

#include "core/base/files.h"
#include "platform/linux/services.h"
#include "platform/linux/x11_connection.h"

namespace mirel {
namespace {

// What the kernel appends to the path of a program that was upgraded while it runs.
constexpr std::string_view kReplacedMark = " (deleted)";

// `icons` holds a width, a height and that many ARGB pixels for each size the program offers.
std::optional<IconBitmap> largest_icon(std::span<const unsigned long> icons) {
  IconBitmap icon;
  std::span<const unsigned long> pixels;
  while (icons.size() >= 2) {
    const auto width = static_cast<std::uint32_t>(icons[0]);
    const auto height = static_cast<std::uint32_t>(icons[1]);
    const std::uint64_t area = std::uint64_t{width} * height;
    if (area > icons.size() - 2) break;
    if (width <= kLargestIconSide && height <= kLargestIconSide && area > pixels.size()) {
      icon = {.width = width, .height = height};
      pixels = icons.subspan(2, area);
    }
    icons = icons.subspan(2 + area);
  }
  if (pixels.empty()) return std::nullopt;

  for (const unsigned long pixel : pixels) {
    for (const int shift : {0, 8, 16, 24}) icon.bgra.push_back((pixel >> shift) & 0xFF);
  }
  return icon;
}

class X11Foreground final : public Foreground {
 public:
  explicit X11Foreground(XConnection x) : x_(std::move(x)) {}

  std::optional<WindowId> foreground_window() override {
    const std::lock_guard lock(mutex_);
    x_.discard_events();
    const ::Window window = x_.active_window().value_or(None);
    return window == None ? std::nullopt : std::optional<WindowId>(window);
  }

  std::string title(WindowId window) override {
    auto title = property(window, "_NET_WM_NAME");
    if (title.bytes.empty()) title = property(window, "WM_NAME");
    return property_text(title);
  }

  std::uint32_t process_id(WindowId window) override {
    const auto id = property(window, "_NET_WM_PID").numbers;
    return id.empty() ? 0 : static_cast<std::uint32_t>(id.front());
  }

  std::optional<ProcessImage> query_process_image(std::uint32_t process_id) override {
    std::error_code error;
    std::string path =
        path_to_utf8(fs::read_symlink(fmt::format("/proc/{}/exe", process_id), error));
    if (error) return std::nullopt;
    if (path.ends_with(kReplacedMark)) path.resize(path.size() - kReplacedMark.size());
    return ProcessImage{.exe_name = fs::path(path).filename(), .exe_path = path};
  }

  // On X11 no frame hosts another program's content, so the children tell nothing new.
  std::vector<ChildWindow> child_windows(WindowId) override { return {}; }

  std::optional<IconBitmap> window_icon(WindowId window) override {
    return largest_icon(property(window, "_NET_WM_ICON").numbers);
  }

  // An executable on Linux carries no icon.
  std::optional<IconBitmap> executable_icon(const std::string&) override { return std::nullopt; }

 private:
  XProperty property(WindowId window, const char* name) {
    const std::lock_guard lock(mutex_);
    return x_.property(window, x_.atom(name)).value_or(XProperty{});
  }

  std::mutex mutex_;
  XConnection x_;
};

}  // namespace

Result<std::unique_ptr<Foreground>> open_x11_foreground() {
  return open_with_connection<X11Foreground>();
}

}  // namespace mirel

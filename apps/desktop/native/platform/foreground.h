#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mirel {

// A window of any program. It may be gone by the time it is asked about.
using WindowId = std::uintptr_t;

struct ChildWindow {
  WindowId id;
  std::uint32_t process_id;
  std::string class_name;
};

struct ProcessImage {
  std::string exe_name;
  std::string exe_path;
};

inline constexpr std::uint32_t kLargestIconSide = 256;

// Four bytes a pixel (blue, green, red, alpha), rows from the top.
struct IconBitmap {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> bgra;
  // An icon from before alpha channels has a mask in the same layout, black where it is opaque.
  // Present but empty when that mask could not be read.
  std::optional<std::vector<std::uint8_t>> mask;
};

// The focused window and the program behind it. Callable from any thread.
class Foreground {
 public:
  virtual ~Foreground() = default;
  virtual std::optional<WindowId> foreground_window() = 0;
  // Empty when it cannot be read.
  virtual std::string title(WindowId window) = 0;
  // 0 when it is not known.
  virtual std::uint32_t process_id(WindowId window) = 0;
  virtual std::optional<ProcessImage> query_process_image(std::uint32_t process_id) = 0;
  // All descendants, in the system's order.
  virtual std::vector<ChildWindow> child_windows(WindowId window) = 0;
  // May wait a few hundred milliseconds for a program that hangs.
  virtual std::optional<IconBitmap> window_icon(WindowId window) = 0;
  virtual std::optional<IconBitmap> executable_icon(const std::string& exe_path) = 0;
};

}  // namespace mirel

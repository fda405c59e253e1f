#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/result.h"

namespace mirel {

// A picture exactly as the clipboard held it. Only the port understands it, so putting it back
// loses nothing and converts nothing.
struct ClipboardImage {
  std::string format;
  std::string bytes;

  bool operator==(const ClipboardImage&) const = default;
};

// The system clipboard. Callable from any thread but the one that runs the windows; a call blocks
// until the system has answered. Reading fails when there is no content of that kind.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual Result<std::string> read_text() = 0;
  virtual Result<> write_text(std::string_view text) = 0;
  virtual Result<ClipboardImage> read_image() = 0;
  virtual Result<> write_image(const ClipboardImage& image) = 0;
  // Changes whenever anyone, this program included, writes to the clipboard.
  virtual std::uint32_t sequence_number() = 0;
};

}  // namespace mirel

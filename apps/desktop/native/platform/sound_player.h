#pragma once

#include <string_view>

namespace mirel {

// Callable from any thread.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Returns at once; a failure is silence. `wav` is a 16-bit PCM file with a 44-byte header, and
  // lives as long as the program.
  virtual void play(std::string_view wav) = 0;
};

}  // namespace mirel

#pragma once

#include "core/base/time.h"

namespace mirel {

// Lets a backlog of audio out at twelve times real time: soon caught up, yet no flood. Audio that
// arrives as it is spoken is never held back.
class Pacer {
 public:
  // When the next chunk may go; in the past when it may go now.
  Instant next_chunk_at() const { return chunks_ < kChunksPerTick ? tick_ : tick_ + kTick; }

  void count_chunk(Instant now) {
    if (now >= tick_ + kTick) {
      tick_ = now;
      chunks_ = 0;
    }
    ++chunks_;
  }

 private:
  static constexpr auto kTick = 50ms;
  static constexpr int kChunksPerTick = 6;

  Instant tick_;
  int chunks_ = 0;
};

}  // namespace mirel

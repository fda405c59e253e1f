#include "core/live_client/audio_buffer.h"

#include <algorithm>

namespace mirel {
namespace {

// So large that the allocator maps each block by itself: it takes up memory only as it fills, and
// goes back to the system when freed. Small blocks would leave a long dictation's heap behind.
constexpr std::size_t kBlockBytes = 32 << 20;

}  // namespace

void AudioBuffer::append(std::string_view pcm) {
  while (!pcm.empty()) {
    if (size_ % kBlockBytes == 0) blocks_.emplace_back().reserve(kBlockBytes);
    const std::string_view piece = pcm.substr(0, kBlockBytes - size_ % kBlockBytes);
    blocks_.back() += piece;
    size_ += piece.size();
    pcm.remove_prefix(piece.size());
  }
}

std::string AudioBuffer::copy(std::size_t offset, std::size_t count) const {
  count = std::min(count, size_ - offset);
  std::string pcm;
  pcm.reserve(count);
  while (pcm.size() < count) {
    const std::size_t next = offset + pcm.size();
    pcm.append(blocks_[next / kBlockBytes], next % kBlockBytes, count - pcm.size());
  }
  return pcm;
}

}  // namespace mirel

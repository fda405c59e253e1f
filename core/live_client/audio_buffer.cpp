#include "core/live_client/audio_buffer.h"

#include <algorithm>

#include "core/audio_vault/pcm.h"

namespace mirel {
namespace {

constexpr std::size_t kBlockBytes = 4000 * kBytesPerMillisecond;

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

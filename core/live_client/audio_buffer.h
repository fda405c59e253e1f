#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mirel {

// Audio in memory. It is kept in blocks, so that growing never copies what is already there.
class AudioBuffer {
 public:
  void append(std::string_view pcm);
  std::size_t size() const { return size_; }
  // `count` bytes from `offset` on, or as many as there are.
  std::string copy(std::size_t offset, std::size_t count) const;

 private:
  std::vector<std::string> blocks_;
  std::size_t size_ = 0;
};

}  // namespace mirel

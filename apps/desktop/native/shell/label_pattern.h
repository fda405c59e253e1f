#pragma once

#include <bitset>
#include <string_view>
#include <vector>

#include "core/base/result.h"

namespace mirel {

// A pattern for window labels, which are ASCII: `*` stands for any run of characters, `?` for one
// character and `[abc]` for one of those listed. Case matters.
class LabelPattern {
 public:
  static Result<LabelPattern> compile(std::string_view pattern);

  bool matches(std::string_view label) const;

 private:
  struct Step {
    std::bitset<256> accepted;
    bool repeats = false;
  };

  bool matches_from(std::size_t step, std::string_view rest) const;

  std::vector<Step> steps_;
};

}  // namespace mirel

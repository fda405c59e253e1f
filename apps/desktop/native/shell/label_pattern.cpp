/*
 * Compiles a label pattern into steps, each a set of accepted bytes that may repeat, and matches a
 * label against them by backtracking. The whole label must be used up.
 */
#include "shell/label_pattern.h"

namespace mirel {

Result<LabelPattern> LabelPattern::compile(std::string_view pattern) {
  LabelPattern compiled;
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    Step& step = compiled.steps_.emplace_back();
    const unsigned char symbol = pattern[at];
    if (symbol == '*' || symbol == '?') {
      step.accepted.set();
      step.repeats = symbol == '*';
    } else if (symbol == '[') {
      // The search skips the first listed character, so `[]a]` accepts ']' and 'a', while `[]` is
      // unclosed.
      const std::size_t end = pattern.find(']', at + 2);
      if (end == pattern.npos) return failure("unclosed list in the pattern {}", pattern);
      while (++at < end) step.accepted.set(static_cast<unsigned char>(pattern[at]));
    } else {
      step.accepted.set(symbol);
    }
  }
  return compiled;
}

bool LabelPattern::matches(std::string_view label) const { return matches_from(0, label); }

bool LabelPattern::matches_from(std::size_t step, std::string_view rest) const {
  if (step == steps_.size()) return rest.empty();
  const auto& [accepted, repeats] = steps_[step];
  // A repeating step first tries to match nothing, then takes one character and stays on the same
  // step.
  if (repeats && matches_from(step + 1, rest)) return true;
  return !rest.empty() && accepted[static_cast<unsigned char>(rest.front())] &&
         matches_from(repeats ? step : step + 1, rest.substr(1));
}

}  // namespace mirel

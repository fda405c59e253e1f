/*
 * Filters suggested terms and appends the acceptable ones to the vocabulary. Each candidate has
 * its white space normalised, is checked for length and characters, and is then compared with the
 * known terms regardless of ASCII letter case. The set of known terms grows along with the
 * vocabulary, so repeats within one batch are caught too.
 */
#include "core/hydrogen_vocab/term_merge.h"

#include <algorithm>
#include <unordered_set>

#include "core/base/text.h"
#include "core/config/app_config.h"

namespace mirel {
namespace {

constexpr std::size_t kShortestTermBytes = 2;
constexpr std::size_t kLongestTermBytes = 48;

std::string with_single_spaces(std::string_view text) {
  std::string spaced;
  // After the trim a space can only arise between two other characters, so the result neither
  // starts nor ends with one.
  for (text = trim(text); !text.empty();) {
    const char32_t character = take_character(text);
    if (!is_white_space(character)) {
      append_character(spaced, character);
    } else if (!spaced.ends_with(' ')) {
      spaced += ' ';
    }
  }
  return spaced;
}

bool is_term_character(char c) {
  return is_ascii_letter(c) || is_ascii_digit(c) || std::string_view(" '+-./_").contains(c);
}

// The character test works on bytes and rejects anything outside ASCII, so Bengali text fails.
// "C++" passes, "C" is too short, and "2024" has no letter.
bool looks_like_a_term(std::string_view text) {
  return text.size() >= kShortestTermBytes && text.size() <= kLongestTermBytes &&
         std::ranges::any_of(text, is_ascii_letter) && std::ranges::all_of(text, is_term_character);
}

std::unordered_set<std::string> collect_known_terms(const std::vector<std::string>& vocabulary) {
  std::unordered_set<std::string> known;
  for (const std::string& term : vocabulary) known.insert(ascii_lower(trim(term)));
  return known;
}

}  // namespace

std::vector<std::string> merge_learned_terms(std::vector<std::string>& vocabulary,
                                             const std::vector<std::string>& candidates,
                                             std::uint64_t max_size) {
  auto known = collect_known_terms(vocabulary);
  std::vector<std::string> added;
  for (const std::string& candidate : candidates) {
    if (vocabulary.size() >= std::min(max_size, kLargestVocabulary)) break;
    const std::string term = with_single_spaces(candidate);
    // The form is checked first so that rejected text never enters the set. The insertion is both
    // test and record: after "Docker", a later "docker" is refused.
    if (looks_like_a_term(term) && known.insert(ascii_lower(term)).second) {
      vocabulary.push_back(term);
      added.push_back(term);
    }
  }
  return added;
}

}  // namespace mirel

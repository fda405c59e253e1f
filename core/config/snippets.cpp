/*
 * Runs the configured snippets one after another over a working copy of the text. For each, the
 * trigger is searched for in lower-cased form, and the text on both sides of the first match then
 * decides whether it is replaced. A match is described by two views into the working copy, so they
 * are valid only until that copy is assigned again.
 */
#include "core/config/snippets.h"

#include "core/base/text.h"

namespace mirel {
namespace {

struct Surroundings {
  std::string_view before;
  std::string_view after;
};

// What follows the characters at the start of `text` that lower-case to `lower`. It goes character
// by character because lower-casing can change a character's length.
std::optional<std::string_view> skip_prefix(std::string_view text, std::string_view lower) {
  while (!lower.empty()) {
    if (text.empty()) return std::nullopt;
    const std::string_view character = first_characters(text, 1);
    const std::string folded = unicode_lower(character);
    if (!lower.starts_with(folded)) return std::nullopt;
    text.remove_prefix(character.size());
    lower.remove_prefix(folded.size());
  }
  return text;
}

// Positions in the lower-cased text may not fit the original, so that text serves only to rule out
// a match early. The loop then tries each character of the original as a start: "brb" in "Say BRB
// now" gives "Say " before and " now" after.
std::optional<Surroundings> find_trigger(std::string_view text, std::string_view trigger) {
  const std::string lower = unicode_lower(trigger);
  if (!unicode_lower(text).contains(lower)) return std::nullopt;
  for (std::string_view rest = text; !rest.empty(); take_character(rest)) {
    if (const auto after = skip_prefix(rest, lower)) {
      return Surroundings{text.substr(0, text.size() - rest.size()), *after};
    }
  }
  return std::nullopt;
}

// An empty side counts as a word boundary. For "cat" in "concat" the text before ends in "n", so
// the match is inside a word.
bool is_inside_word(Surroundings around) {
  return (!around.before.empty() && is_alphanumeric(take_last_character(around.before))) ||
         (!around.after.empty() && is_alphanumeric(take_character(around.after)));
}

}  // namespace

std::string apply_snippets(const AppConfig& config, std::string_view text) {
  std::string expanded(text);
  for (const TextSnippet& snippet : config.snippets) {
    const std::string_view trigger = trim(snippet.trigger);
    const std::string_view replacement = trim(snippet.replacement);
    if (trigger.empty() || replacement.empty()) continue;
    if (equals_ignoring_ascii_case(expanded, trigger)) return std::string(replacement);

    const auto around = find_trigger(expanded, trigger);
    if (around && !is_inside_word(*around)) {
      expanded = std::string(around->before).append(replacement).append(around->after);
    }
  }
  return expanded;
}

}  // namespace mirel

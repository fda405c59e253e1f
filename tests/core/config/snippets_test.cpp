/*
 * Checks the expansion of snippets in dictated text through a helper that applies one list of
 * snippets to several texts.
 */
#include "core/config/snippets.h"

#include <gmock/gmock.h>

namespace mirel {
namespace {

void expect_expansions(std::vector<TextSnippet> snippets,
                       std::initializer_list<std::pair<std::string_view, std::string_view>> cases) {
  const AppConfig config{.snippets = std::move(snippets)};
  for (const auto& [text, expanded] : cases) EXPECT_EQ(apply_snippets(config, text), expanded);
}

TEST(Snippets, ExpandTheFirstOccurrenceUnlessItIsInsideAWord) {
  // Triggers and replacements are trimmed first. Only the first occurrence is looked at, so "xbrb
  // brb" stays unchanged although its second one stands alone. Underscores and apostrophes do not
  // belong to a word; digits of any script do.
  expect_expansions({{" brb ", " Be right back "}}, {{"ok BRB now", "ok Be right back now"},
                                                     {"brb, brb", "Be right back, brb"},
                                                     {"_brb's", "_Be right back's"},
                                                     {"brbx", "brbx"},
                                                     {"xbrb brb", "xbrb brb"},
                                                     {"ébrb", "ébrb"},
                                                     {"brb٣", "brb٣"}});
  expect_expansions({{"আম", "mango"}}, {{"আমি", "আমি"}, {"আম।", "mango।"}});
}

TEST(Snippets, FindTheirPlaceWhenLowerCasingChangesLengths) {
  // Lower-casing İ adds bytes and lower-casing the Kelvin sign U+212A removes some, so a position
  // found in the lowered text must be mapped back to the original.
  expect_expansions({{"brb", "x"}}, {{"İİ brb", "İİ x"}});
  expect_expansions({{"İZ", "x"}}, {{"a İz b", "a x b"}});
  // İ lowers to an i with a combining dot, which must not count as the trigger.
  expect_expansions({{"i", "x"}}, {{"İ i", "İ x"}});
  expect_expansions({{"5k", "x"}}, {{"a 5\u212A b", "a x b"}});
}

TEST(Snippets, BuildOnEachOtherUnlessOneMatchesTheWholeText) {
  // Snippets run in list order on the text so far, so the second rewrites what the first put in.
  // When a trigger is the whole text, its replacement is returned at once.
  expect_expansions({{"brb", "brb: back soon"}, {"back", "returning"}},
                    {{"ok brb", "ok brb: returning soon"}, {"BRB", "brb: back soon"}});
}

TEST(Snippets, WithABlankTriggerOrReplacementDoNothing) {
  expect_expansions({{"my email", " "}, {" ", "x"}}, {{"my email", "my email"}, {"", ""}});
}

}  // namespace
}  // namespace mirel

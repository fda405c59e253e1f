/*
 * Follows the learning of new terms from prompt to vocabulary: the prompt and request body are
 * built, the answer is reduced to a list of terms, and that list is merged into the words already
 * known. An answer without terms gives an empty list, while one that cannot be read gives an
 * error.
 */
#include <gmock/gmock.h>

#include "core/hydrogen_vocab/hydrogen_messages.h"
#include "core/hydrogen_vocab/term_merge.h"

namespace mirel {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;
using Terms = std::vector<std::string>;

std::string answer_of(std::string_view parts) {
  // Doubled braces are literal in fmt, so only the single pair takes the parts.
  return fmt::format(R"({{"candidates": [{{"content": {{"parts": [{}]}}}}]}})", parts);
}

TEST(HydrogenRequest, ThePromptListsTheVocabularyAndTheTranscripts) {
  // Transcripts are trimmed but otherwise inserted as they are; the {} in the first must not be
  // taken for a place to fill in.
  const std::string prompt = build_hydrogen_prompt({"A", "b c"}, {"  hello {} ", "two\nlines"});
  EXPECT_THAT(prompt, HasSubstr("case-insensitive):\nA, b c\n\nRecent voice transcripts:\n"
                                "- hello {}\n- two\nlines\n\nTask:\n"));
  EXPECT_THAT(prompt, EndsWith(R"(If none are found, return {"terms": []}.)"));
  EXPECT_THAT(build_hydrogen_prompt({}, {"x"}), HasSubstr("case-insensitive):\nNone\n\n"));
}

TEST(HydrogenRequest, TheBodyCarriesThePromptAndTheFormOfTheAnswer) {
  EXPECT_EQ(build_hydrogen_request("\"আ\"\n"),
            R"({"contents":[{"parts":[{"text":"\"আ\"\n"}],"role":"user"}],"generationConfig":{)"
            R"("responseMimeType":"application/json","responseSchema":{"properties":{"terms":{)"
            R"("items":{"type":"STRING"},"type":"ARRAY"}},"required":["terms"],"type":"OBJECT"},)"
            R"("thinkingConfig":{"thinkingLevel":"LOW"}}})");
}

TEST(HydrogenAnswer, IsTheTextOfAllPartsWithoutThoughtsAndFences) {
  // The text parts are joined before parsing, so JSON split between two parts still reads as "ab".
  // Thoughts, parts that are not objects and texts that are not strings are skipped. Blank text or
  // a missing "terms" means no terms.
  const std::pair<std::string_view, Terms> cases[]{
      {R"({"text": "Hm.", "thought": true}, {"text": " ```json\n{\"terms\": [\"a\"]}\n```\n"})",
       {"a"}},
      {R"({"text": "{\"terms\": [\"a"}, 7, {"text": 7}, {"text": "b\"]}", "thought": false})",
       {"ab"}},
      {R"({"text": "```{\"other\": 1}```"})", {}},
      {R"({"text": " "})", {}},
      {"", {}},
  };
  for (const auto& [parts, terms] : cases) {
    EXPECT_EQ(parse_hydrogen_terms(answer_of(parts)), terms) << parts;
  }
}

TEST(HydrogenAnswer, ThatCannotBeReadSaysWhy) {
  constexpr char kNoParts[] =
      "Protocol error: Missing candidates[0].content.parts in Hydrogen response";
  // An object in place of the parts array counts as missing parts. A fence marked JSON in capitals
  // is not removed: without it, {} would have been an empty list and not an error.
  const std::pair<std::string, std::string_view> cases[]{
      {"<html>", "JSON error: "},
      {R"({"candidates": [{"cont)", "JSON error: "},
      {R"({"candidates": []})", kNoParts},
      {R"({"candidates": [{"content": {"parts": {}}}]})", kNoParts},
      {answer_of(R"({"text": "```JSON\n{}```"})"), "JSON error: "},
      {answer_of(R"({"text": "{\"terms\": [1]}"})"), "JSON error: invalid type"},
  };
  for (const auto& [body, error] : cases) {
    EXPECT_THAT(core_error_text(parse_hydrogen_terms(body).error()), StartsWith(error)) << body;
  }
}

TEST(TermMerge, AddsOnlyWhatIsNewAndLooksLikeAnEnglishTerm) {
  // The spaces around the known word do not hide that "Docker" is a repeat, and the entry itself
  // is left untouched.
  Terms vocabulary{" docker "};
  const std::string longest(48, 'x');
  // White space is trimmed and runs of it become one space before repeats are looked for, also
  // among the candidates themselves. A term needs two to 48 characters and at least one letter;
  // "C++" passes but "C#" does not. The last string is given its length so that it really contains
  // a NUL.
  const Terms candidates{"Docker",       "\u00A0Pull \t\n Request ",
                         "pull request", "x",
                         "C++",          "42",
                         "C#",           "café",
                         "ডকার",         "<b>",
                         "R2",           longest,
                         longest + "x",  std::string("a\0b", 3)};
  EXPECT_THAT(merge_learned_terms(vocabulary, candidates, 1000),
              ElementsAre("Pull Request", "C++", "R2", longest));
  EXPECT_THAT(vocabulary, ElementsAre(" docker ", "Pull Request", "C++", "R2", longest));
}

TEST(TermMerge, StopsAtTheLimitWhichIsNeverAboveAThousand) {
  // Each case leaves room for one word: 9 held of 10, and 999 held of 1000, since the limit of
  // 5000 is lowered.
  for (const auto& [held, max_size] : {std::pair(9, 10), std::pair(999, 5000)}) {
    Terms vocabulary(held, "known");
    EXPECT_THAT(merge_learned_terms(vocabulary, {"one", "two"}, max_size), ElementsAre("one"));
  }
}

}  // namespace
}  // namespace mirel

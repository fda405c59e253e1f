/*
 * Exercises reading and writing JSON through two record types defined here, Note nested inside
 * Tune. Their json_form overloads, and the one for Tone, fix which names exist and what happens
 * when a member is absent. Text reaches a record by two paths: straight through from_json, or
 * parsed into a JsonDocument and then converted by read_parsed. Several tests send the same input
 * down both paths, because the records agree while the errors differ: only the direct path adds a
 * line and column.
 */
#include <gmock/gmock.h>

#include "core/base/records.h"

namespace mirel {
namespace {

using namespace std::string_view_literals;
using testing::StartsWith;

enum class Tone { Low, High };

constexpr auto json_form(Of<Tone>) {
  // "deep" is accepted on reading and listed in the unknown-variant error, but Tone::Low is
  // written as "low".
  return names<Tone>({former_name("deep", Tone::Low), {"low", Tone::Low}, {"high", Tone::High}});
}

struct Note {
  // A Note given as an object must have a tone, while a missing "at" reads as no time. An empty
  // "at" is still written, as null.
  Tone tone = Tone::Low;
  std::optional<UtcTime> at;

  bool operator==(const Note&) const = default;
};

constexpr auto json_form(Of<Note>) {
  return record("Note", member("tone", &Note::tone), member("at", &Note::at));
}

struct Tune {
  std::uint32_t tempo = 120;
  // The default is one High note rather than an empty list, so a missing "notes" can be told from
  // "notes": [].
  std::vector<Note> notes{{Tone::High}};
  std::map<std::uint64_t, bool> repeats;
  float gain = 0;
  std::string title;

  bool operator==(const Tune&) const = default;
};

constexpr auto json_form(Of<Tune>) {
  // Defaulted members are written even when they hold their default; the omittable title is left
  // out of the output when empty.
  return record("Tune", defaulted("tempo", &Tune::tempo), defaulted("notes", &Tune::notes),
                defaulted("repeats", &Tune::repeats), defaulted("gain", &Tune::gain),
                omittable("title", &Tune::title));
}

Result<Tune> read_parsed(std::string_view text) {
  // The document is a temporary that lives until the end of this statement, which suffices because
  // a Tune owns its strings and containers. The text must be well-formed, since value() is taken
  // without a check.
  return from_json_value<Tune>(JsonDocument::parse(text).value().root());
}

TEST(JsonDocument, GivesAValueOnlyAsItsOwnKind) {
  const auto document =
      JsonDocument::parse(R"({"a": 1, "b": {"c": ["\u0986\n", -2.5]}, "a": 18446744073709551615})");
  const JsonValue root = document.value().root();
  // "a" occurs twice in the object and the last one wins, so this is the largest 64-bit number and
  // not 1.
  EXPECT_EQ(root.find("a")->unsigned_integer(), UINT64_MAX);
  EXPECT_EQ(root.find("a")->string(), std::nullopt);
  // "c" is an array, so looking for the key "d" below it finds nothing rather than failing.
  EXPECT_FALSE(root.find_path({"b", "c", "d"}));

  const auto list = root.find_path({"b", "c"})->children();
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0].string(), "আ\n");
  EXPECT_EQ(list[1].number(), -2.5);
  EXPECT_EQ(list[1].unsigned_integer(), std::nullopt);
}

TEST(JsonDocument, SaysWhatIsMalformedAndWhereWithoutQuotingIt) {
  const std::pair<std::string_view, std::string_view> cases[]{
      {"", "EOF while parsing a value at line 1 column 0"},
      {"{\"key\":\n \"secret", "EOF while parsing a value at line 2 column 8"},
      {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
      {"{} {}", "trailing characters at line 1 column 4"},
      {"{}\0{}"sv, "trailing characters at line 1 column 3"},
      {"[1,\n]", "trailing comma at line 2 column 1"},
      {"[secret]", "malformed JSON at line 1 column 2"},
      {"[\"\xFF\"]", "malformed JSON at line 1 column 3"},
  };
  for (const auto& [text, error] : cases) EXPECT_EQ(JsonDocument::parse(text).error(), error);
}

TEST(JsonDocument, SurvivesAnyDepthOfNesting) {
  // The deep arrays sit under an unknown key, so they must be skipped without one stack frame per
  // level. When closed they leave a default Tune; left open they are an ordinary end-of-text
  // error.
  const std::string opened = "{\"unknown\":" + std::string(200'000, '[');
  EXPECT_EQ(from_json<Tune>(opened + std::string(200'000, ']') + "}"), Tune{});
  EXPECT_THAT(from_json<Tune>(opened).error(), StartsWith("EOF while parsing"));
}

TEST(Records, AreWrittenCompactOrIndentedAndReadBack) {
  EXPECT_EQ(to_json(Tune{}),
            R"({"tempo":120,"notes":[{"tone":"high","at":null}],"repeats":{},"gain":0.0})");

  // The number 2 becomes a string key, as JSON requires, and the float is written as -23.1 rather
  // than with the extra digits of its double value.
  const Tune tune{90, {{Tone::Low, UtcTime(1s)}}, {{2, true}}, -23.1f, "আ"};
  const std::string pretty = to_json(tune, JsonWriter::Pretty);
  EXPECT_EQ(pretty, R"({
  "tempo": 90,
  "notes": [
    {
      "tone": "low",
      "at": "1970-01-01T00:00:01Z"
    }
  ],
  "repeats": {
    "2": true
  },
  "gain": -23.1,
  "title": "আ"
})");
  EXPECT_EQ(from_json<Tune>(pretty), tune);
}

TEST(Records, WriteValidJsonWhateverTheValue) {
  EXPECT_EQ(to_json("\"\\/\b\t\n\f\r\x1F\x7F\xFF"sv),
            "\"\\\"\\\\/\\b\\t\\n\\f\\r\\u001f\x7F\uFFFD\"");
  EXPECT_EQ(to_json(std::numeric_limits<float>::quiet_NaN()), "null");
}

TEST(Records, ANumberTooLargeForItsMemberStillSurvivesBeingSavedAgain) {
  // 1e300 does not fit a float, yet it is accepted. Writing the result as null would make the
  // saved text unreadable, because gain refuses null.
  EXPECT_TRUE(from_json<Tune>(to_json(from_json<Tune>(R"({"gain": -1e300})").value())));
}

TEST(Records, AreReadFromEveryAcceptedForm) {
  // A record may also be an array of its members in order, and a Tune may stop early because its
  // members have defaults. Names are case-sensitive, so "Tempo" is an unknown key; unknown keys
  // may even repeat. A key is compared after its escapes are decoded, and an enum may be written
  // as an object with one name and null.
  const std::pair<std::string_view, Tune> cases[]{
      {" {} ", {}},
      {"[]", {}},
      {R"({"Tempo": 1, "x": [{}], "x": 2})", {}},
      {R"({"t\u0065mpo": 4294967295, "notes": []})", {.tempo = UINT32_MAX, .notes = {}}},
      {R"([60, [{"tone": "deep"}, [{"high": null}, null]]])", {60, {{Tone::Low}, {Tone::High}}}},
  };
  for (const auto& [text, tune] : cases) {
    EXPECT_EQ(from_json<Tune>(text), tune) << text;
    EXPECT_EQ(read_parsed(text), tune) << text;
  }
}

TEST(Records, NameTheirFirstFault) {
  // In the second case both members are wrong and only tempo is reported. A Note as an array needs
  // both elements, although the object form may leave out "at". Wrong strings are described by
  // type and not quoted, except for an unknown variant name.
  const std::pair<std::string_view, std::string> cases[]{
      {"null", "invalid type: null, expected struct Tune"},
      {R"({"tempo": "secret", "gain": null})", "invalid type: string, expected u32"},
      {R"({"tempo": 5.0})", "invalid type: floating point, expected u32"},
      {R"({"tempo": -1})", "invalid value: integer `-1`, expected u32"},
      {R"({"tempo": 4294967296})", "invalid value: integer `4294967296`, expected u32"},
      {R"({"gain": null})", "invalid type: null, expected a number"},
      {R"({"title": 1})", "invalid type: integer, expected a string"},
      {R"({"notes": null})", "invalid type: null, expected a sequence"},
      {R"({"notes": [{}]})", "missing field `tone`"},
      {R"({"notes": [["low"]]})", "invalid length 1, expected struct Note with 2 elements"},
      {R"({"notes": [["Low", null]]})",
       "unknown variant `Low`, expected one of `deep`, `low`, `high`"},
      {R"({"notes": [[{"low": 1}, null]]})", "invalid type: integer, expected null"},
      {R"({"notes": [["low", "noon"]]})", "invalid value: string, expected an RFC 3339 time"},
      {R"({"repeats": {"1": 0}})", "invalid type: integer, expected a boolean"},
      {R"({"repeats": {"1st": true}})", "invalid value: string, expected a decimal number as key"},
  };
  for (const auto& [text, error] : cases) {
    EXPECT_THAT(from_json<Tune>(text).error(), StartsWith(error + " at line 1 column "));
    EXPECT_EQ(read_parsed(text).error(), error);
  }
}

TEST(Records, WordSomeFaultsDifferentlyInTextAndInAParsedValue) {
  // Each row holds the input, the start of the error from text, and the whole error from the
  // parsed value.
  const std::array<std::string_view, 3> cases[]{
      {R"({"notes": [["low", null, 1]]})", "trailing characters",
       "invalid length 3, expected fewer elements in array"},
      {R"({"notes": [[1, null]]})", "expected value",
       "invalid type: integer, expected string or map"},
      {R"({"notes": [[{}, null]]})", "expected value",
       "invalid value: map, expected map with a single key"},
  };
  for (const auto& [text, in_text, in_value] : cases) {
    EXPECT_THAT(from_json<Tune>(text).error(), StartsWith(in_text));
    EXPECT_EQ(read_parsed(text).error(), in_value);
  }
}

TEST(Records, RefuseARepeatedKeyInTextOnly) {
  constexpr std::string_view kText = "{\"tempo\": 1,\n \"tempo\": 2}";
  // Column 8 is the closing quote of the second key: one space, the opening quote, five letters,
  // the quote. The parsed path keeps the last value instead, as find does.
  EXPECT_EQ(from_json<Tune>(kText).error(), "duplicate field `tempo` at line 2 column 8");
  EXPECT_EQ(read_parsed(kText).value().tempo, 2);
}

TEST(Records, PlaceABadNumberOnItsOwnLine) {
  EXPECT_THAT(from_json<Tune>("{\n  \"tempo\": -1\n}").error(),
              testing::EndsWith(" at line 2 column 13"));
}

}  // namespace
}  // namespace mirel

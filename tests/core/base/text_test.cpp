/*
 * Pins down the text helpers, which count, cut, compare and fold UTF-8 by characters rather than
 * bytes, and the Base64 encoder. The samples mix characters of one to four bytes with broken
 * sequences, so a helper that works on bytes or on ASCII alone fails here.
 */
#include "core/base/text.h"

#include <gmock/gmock.h>

#include "core/base/base64.h"

namespace mirel {
namespace {

TEST(Text, CountsAndCutsByCharactersOfEveryLength) {
  constexpr std::string_view kText = "aéআ😀";
  EXPECT_EQ(count_characters(kText), 4);
  EXPECT_EQ(first_characters(kText, 3), "aéআ");
  EXPECT_EQ(last_characters(kText, 3), "éআ😀");
  EXPECT_EQ(first_characters(kText, 9), kText);
  EXPECT_EQ(last_characters(kText, 9), kText);
  EXPECT_EQ(to_valid_utf8(kText), kText);
}

TEST(Text, ReadsEachByteOfABrokenSequenceAsOneReplacementFromEitherEnd) {
  // A stray continuation, a cut sequence, an overlong form, a surrogate, beyond the last plane.
  for (const std::string bytes :
       {"\x80", "\xE0\xA6", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"}) {
    // A valid character stands before the broken bytes, so reading backwards must stop exactly at
    // its end. Two bad bytes give two replacements, not one for the whole sequence.
    const std::string text = "é" + bytes;
    std::string repaired = "é";
    for (std::size_t i = 0; i < bytes.size(); ++i) repaired += "\uFFFD";
    EXPECT_FALSE(is_valid_utf8(text));
    EXPECT_EQ(to_valid_utf8(text), repaired);
    EXPECT_EQ(last_characters(text, bytes.size()), bytes);
  }
}

TEST(Text, ACommonPrefixNeverEndsInsideACharacter) {
  // These two letters share their first two bytes and differ in the third, so a comparison by
  // bytes would cut a character in half.
  EXPECT_EQ(common_prefix("xআ", "xই"), "x");
  EXPECT_EQ(common_prefix("আম", "আমি"), "আম");
  EXPECT_EQ(common_prefix("", "a"), "");
}

TEST(Text, TrimsAndSplitsAtUnicodeWhiteSpaceOnly) {
  EXPECT_EQ(trim("\u00A0\t a b\u3000\u2028\n"), "a b");
  // The zero-width space and the byte order mark are not Unicode white space and stay.
  EXPECT_EQ(trim("\u200Ba\uFEFF"), "\u200Ba\uFEFF");
  EXPECT_TRUE(is_blank(" \u2003"));
  // A no-break space separates words and a comma does not: "one", "two,three" and the last word
  // make three.
  EXPECT_EQ(count_words(" one\u00A0two,three \n আমি "), 3);
  EXPECT_EQ(count_words(" "), 0);
}

TEST(Text, VowelSignsAndDigitsOfAnyScriptArePartOfAWord) {
  for (const char32_t inside : std::u32string_view(U"aZ7éআি٣Ⅷ½中")) {
    EXPECT_TRUE(is_alphanumeric(inside)) << unsigned{inside};
  }
  for (const char32_t outside : std::u32string_view(U" _'-।😀")) {
    EXPECT_FALSE(is_alphanumeric(outside)) << unsigned{outside};
  }
}

TEST(Text, HasOneCaseFoldingForAsciiAndOneForEveryScript) {
  // '@' and '[' are the neighbours of 'A' and 'Z' in ASCII and must stay unchanged.
  EXPECT_EQ(ascii_lower("ÄPFEL@[Z]"), "Äpfel@[z]");
  EXPECT_TRUE(equals_ignoring_ascii_case("Right ALT", "right alt"));
  EXPECT_FALSE(equals_ignoring_ascii_case("Ä", "ä"));
  // Sigma becomes σ even at the end of a word, and İ grows into two characters, so the length in
  // bytes may change.
  EXPECT_EQ(unicode_lower("ÄPFEL ΟΣ İ আ"), "äpfel οσ i\u0307 আ");
}

TEST(Text, ComparesFileNamesAsWindowsDoes) {
  // Both forms of small sigma have the same capital, hence the match.
  for (const auto& [a, b] :
       {std::pair{"SHARED.WAV", "shared.wav"}, {"É.wav", "é.wav"}, {"ΟΣ", "ος"}, {"ǅ", "ǆ"}}) {
    EXPECT_TRUE(equals_as_windows_file_names(a, b)) << a << " " << b;
  }
  // A match never changes the number of characters, so ß is not SS, and letters beyond the 16-bit
  // range are compared as they stand.
  for (const auto& [a, b] : {std::pair{"ß", "SS"}, {"𐐀", "𐐨"}, {"a.wav", "a.wa"}, {"a", "b"}}) {
    EXPECT_FALSE(equals_as_windows_file_names(a, b)) << a << " " << b;
  }
}

TEST(Text, ReplacingDoesNotLookIntoWhatItPutIn) {
  EXPECT_EQ(replace_all("a-a", "a", "aa"), "aa-aa");
  // An empty pattern leaves the text unchanged instead of matching everywhere.
  EXPECT_EQ(replace_all("abc", "", "x"), "abc");
}

TEST(Base64, PadsEveryLengthAndTakesAnyByte) {
  EXPECT_EQ(encode_base64(""), "");
  EXPECT_EQ(encode_base64("f"), "Zg==");
  EXPECT_EQ(encode_base64("fo"), "Zm8=");
  // The length is given because the bytes include a NUL. The literal is split so that the 'f' of
  // "foo" is not read as another hex digit.
  EXPECT_EQ(encode_base64({"\xFB\xFF\x00"
                           "foo",
                           6}),
            "+/8AZm9v");
}

}  // namespace
}  // namespace mirel

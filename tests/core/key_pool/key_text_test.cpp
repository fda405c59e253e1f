/*
 * Checks, table by table, the text functions that hide keys in output and sort failures into
 * kinds. Loose error text has to be searched for a status number or a telling phrase, while a
 * response brings its status along.
 */
#include <gmock/gmock.h>

#include "core/key_pool/api_key.h"
#include "core/key_pool/key_failure.h"

namespace mirel {
namespace {

using enum KeyFailureKind;

TEST(ApiKey, IsMaskedAndNamedByItsTrimmedCharacters) {
  // Ten characters after trimming are hidden whole; with eleven, the first six and last four stay
  // visible. The Bengali letters take three bytes each, so the counting has to go by characters.
  const std::array<std::string_view, 3> cases[]{
      {" ", "", "Empty"},
      {"AQ", "••••••••", "Custom Key"},
      {" AQ.4567890 ", "••••••••", "AI Studio (AQ.)"},
      {"AIza5678901", "AIza56••••8901", "AI Studio (AIza)"},
      {"কখগঘঙচছজঝঞটঠ", "কখগঘঙচ••••ঝঞটঠ", "Custom Key"},
  };
  for (const auto& [key, mask, format] : cases) {
    EXPECT_EQ(mask_key(key), mask);
    EXPECT_EQ(key_format(key), format);
  }
}

TEST(ApiKey, IsMaskedWhereverATextQuotesItPlainOrAsPartOfAUrl) {
  EXPECT_EQ(percent_encode("aZ9-._~ +/é"), "aZ9-._~%20%2B%2F%C3%A9");
  EXPECT_EQ(mask_key_in("secret+key/1234 in ?key=secret%2Bkey%2F1234, secret+key/1234",
                        " secret+key/1234 "),
            "secret••••1234 in ?key=secret••••1234, secret••••1234");
  // A blank key trims to nothing, and an empty pattern would match everywhere.
  EXPECT_EQ(mask_key_in("no key", " "), "no key");
}

TEST(KeyFailure, IsToldFromAText) {
  // A status counts only when no digit touches it: 14031 is passed over and the later 403 is
  // found. Signs of a bad key outrank those of a rate limit, even when they come second.
  const std::pair<std::string_view, KeyFailureKind> cases[]{
      {"HTTP error: 401 Unauthorized", InvalidAuth},
      {"403", InvalidAuth},
      {"after 14031 bytes: code=403", InvalidAuth},
      {"API key not valid.", InvalidAuth},
      {"RESOURCE_EXHAUSTED or PERMISSION_DENIED", InvalidAuth},
      {"status(429)", RateLimited},
      {"Quota exceeded", RateLimited},
      {"RATE LIMIT", RateLimited},
      {"read 4031 bytes", Transient},
      {"port 1429, request 94010", Transient},
      {"connection timed out", Transient},
  };
  for (const auto& [text, kind] : cases) EXPECT_EQ(classify_error_text(text), kind) << text;
}

TEST(KeyFailure, IsToldFromAResponse) {
  // For a 400 the body decides, and its case matters; for 403 and 500 it has no say.
  const std::tuple<unsigned, std::string_view, KeyFailureKind> cases[]{
      {400, "API key not valid", InvalidAuth},
      {400, "reason: API_KEY_INVALID", InvalidAuth},
      {400, "api key not valid", Transient},
      {401, "", InvalidAuth},
      {403, "quota", InvalidAuth},
      {429, "", RateLimited},
      {500, "API_KEY_INVALID", Transient},
  };
  for (const auto& [status, body, kind] : cases) {
    EXPECT_EQ(classify_http_status(status, body), kind) << status << body;
  }
}

TEST(KeyFailure, IsDescribedByTheServicesMessageOrElseTheStartOfTheBody) {
  EXPECT_EQ(extract_api_error_message(R"({"error": {"message": " No. "}})"), " No. ");
  EXPECT_EQ(extract_api_error_message(R"({"error": "no"})"), R"({"error": "no"})");
  // The limit is 180 characters, here one Bengali letter and 179 x, although they take 182 bytes.
  EXPECT_EQ(extract_api_error_message("আ" + std::string(2000, 'x')), "আ" + std::string(179, 'x'));
}

}  // namespace
}  // namespace mirel

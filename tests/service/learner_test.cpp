#include <gmock/gmock.h>

#include "core/hydrogen_vocab/hydrogen_messages.h"
#include "core/hydrogen_vocab/term_request.h"
#include "tests/support/stand_in/stand_in_rig.h"

namespace mirel {
namespace {

TEST(Learner, GetsItsTermsOverRealTlsWithTheKeyAfterOneThatIsSpent) {
  StandInRig rig(R"({"requests":[{"status":429},{"terms":["Pull Request"]}]})", 2);
  const TermRequest request{.prompt = build_hydrogen_prompt({}, {"পুল রিকোয়েস্ট"}),
                            .slots = {rig.slot(1), rig.slot(2)},
                            .max_requests_per_key_per_day = 20,
                            .today = "2026-03-14"};
  HydrogenState state;

  const auto suggested = rig.wait_for(request_terms(rig.service, request, state)).value();
  EXPECT_THAT(suggested.candidates, testing::ElementsAre("Pull Request"));
  // Usage is filed by slot number, from 1: the refused key is marked as spent, the other has one
  // request.
  EXPECT_TRUE(state.daily_usage[1].exhausted);
  EXPECT_EQ(state.daily_usage[2].requests, 1);

  // Index 1 is the second request, the one that was answered with terms.
  const auto seen = rig.received().requests.at(1);
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.key, test_key(2));
  EXPECT_EQ(seen.content_type, "application/json");
  EXPECT_EQ(seen.body, build_hydrogen_request(request.prompt));
}

}  // namespace
}  // namespace mirel

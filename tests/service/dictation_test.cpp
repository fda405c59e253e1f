// Whole dictations over real TLS. The stand-in's text comes from the audio that reached it, so a
// word that is lost or sent twice shows.
#include <algorithm>

#include <gmock/gmock.h>

#include "core/audio_vault/wav_format.h"
#include "tests/support/stand_in/stand_in_rig.h"

namespace mirel {
namespace {

using testing::Contains;
using testing::HasSubstr;

constexpr char kOpening[] = "hello café";
// More than the pacing lets out at once, so some of it is still unsent when a mishap comes.
constexpr char kRest[] = "আমি বাংলায় বলি the the quick brown fox jumps over the lazy dog 🎉";
// "the the" is meant to be there twice, so code that drops repeated words as duplicates would fail
// too.
const std::string kSentence = fmt::format("{} {}", kOpening, kRest);

struct Dictation : testing::TestWithParam<TranscriptionMode> {
  StandInRig& start(std::string_view first_connection) {
    // The plan describes the first connection alone: "mute":true becomes
    // {"sockets":[{"mute":true}]}. emplace destroys the rig of an earlier round, so a test may
    // start several in a loop.
    rig.emplace(fmt::format(R"({{"sockets":[{{{}}}]}})", first_connection), 2);
    rig->options.mode = GetParam();
    rig->start();
    return *rig;
  }

  void wait_for_event(std::string_view start) {
    rig->wait_until([&] {
      return std::ranges::any_of(rig->events(),
                                 [&](auto& event) { return event.starts_with(start); });
    });
  }

  LiveSessionResult expect_the_whole_sentence() {
    const auto result = rig->wait_for(finish_live_session(*rig->handle, false)).value();
    EXPECT_EQ(result.transcript, kSentence);
    // Compared inside EXPECT_TRUE, so a mismatch prints false and not both buffers.
    EXPECT_TRUE(read_wav_pcm(result.wav_path).value().samples == spoken_pcm(kSentence));
    return result;
  }

  std::optional<StandInRig> rig;
};

INSTANTIATE_TEST_SUITE_P(, Dictation,
                         testing::Values(TranscriptionMode::Smart, TranscriptionMode::Verbatim),
                         [](const auto& mode) { return std::string(name_of(mode.param)); });

TEST_P(Dictation, GivesTheSpokenWordsDespiteFramesThatAreNoMessages) {
  start(R"("finalEvery":3,"fault":"junk","afterWords":4)").feed(spoken_pcm(kSentence));
  // The frames are skipped on the same connection, so nothing had to be recovered.
  EXPECT_FALSE(expect_the_whole_sentence().session_recovered);
}

// One transport ends the connection at such a frame, another hands it on to be skipped.
TEST_P(Dictation, GivesTheSpokenWordsDespiteATextFrameThatIsNotUtf8) {
  start(R"("fault":"brokenText","afterWords":4)").feed(spoken_pcm(kSentence));
  expect_the_whole_sentence();
}

TEST_P(Dictation, SurvivesAMishapInMidSentence) {
  struct Case {
    std::string_view plan;
    SlotNumber finishing_slot;
  };
  // A lost connection or an error moves the session to the key in slot 2; a goAway carries on with
  // the same key, whether or not the session can be resumed.
  for (const Case& test : {
           Case{R"("fault":"drop")", 2},
           {R"("fault":"close")", 2},
           {R"("fault":"error","message":"Internal error")", 2},
           {R"("fault":"oversized")", 2},
           {R"("fault":"goAway")", 1},
           {R"("fault":"goAway","resumable":true)", 1},
       }) {
    // When false, finishing starts without waiting for the recovery, so the two may overlap.
    for (const bool while_speaking : {true, false}) {
      SCOPED_TRACE(fmt::format("{}, while speaking: {}", test.plan, while_speaking));
      // The opening has two words, which gives a final after the second, while the mishap waits
      // for the third. It therefore falls in the rest, after some text is already settled.
      start(fmt::format(R"("finalEvery":2,"afterWords":3,{})", test.plan));
      rig->feed(spoken_pcm(kOpening));
      wait_for_event("final");
      rig->feed(spoken_pcm(kRest));
      if (while_speaking) wait_for_event("recovered");

      const LiveSessionResult result = expect_the_whole_sentence();
      // The sentence must come from the live session carried on, not from the replay that serves
      // as a last resort.
      EXPECT_TRUE(result.session_recovered && !result.used_replay_fallback);
      EXPECT_EQ(result.api_key_slot, test.finishing_slot);
    }
  }
}

TEST_P(Dictation, MovesOnFromARefusedKey) {
  for (const auto& [status, health] :
       {std::pair{403, KeyHealth::Invalid}, {429, KeyHealth::Cooldown}}) {
    start(fmt::format(R"("refuse":{})", status)).feed(spoken_pcm(kSentence));
    EXPECT_EQ(expect_the_whole_sentence().api_key_slot, 2);
    EXPECT_EQ(rig->slot(1).health, health);
  }
}

TEST_P(Dictation, MovesOnFromAMutePeer) {
  start(R"("mute":true)").feed(spoken_pcm(kSentence));
  // The clock may be moved only once the setup has arrived; earlier, the wait for the confirmation
  // might not have begun and the 7 seconds would be lost on it.
  rig->wait_until([&] {
    const auto sockets = rig->received().sockets;
    return !sockets.empty() && sockets[0].setup;
  });
  rig->runtime.advance(7s);
  EXPECT_EQ(expect_the_whole_sentence().api_key_slot, 2);
  EXPECT_EQ(rig->slot(1).last_error, "Timed out waiting for setupComplete");
}

TEST_P(Dictation, IsRescuedByAReplay) {
  start(R"("deaf":true)").feed(spoken_pcm(kSentence));
  EXPECT_TRUE(expect_the_whole_sentence().used_replay_fallback);
}

TEST(Dictating, SendsNothingToAServerWithABadCertificate) {
  for (const std::string& host : {StandInRig::untrusted_host(), StandInRig::misnamed_host()}) {
    StandInRig rig;
    rig.service.host = host;
    rig.start();
    rig.feed(spoken_pcm(kOpening));
    // Finishing still succeeds, with an empty transcript. The event below ties that to the
    // certificate, so a dictation that came out empty for another reason does not pass.
    EXPECT_EQ(rig.wait_for(finish_live_session(*rig.handle, false)).value().transcript, "");
    EXPECT_THAT(rig.events(), Contains(HasSubstr("certificate")));
    EXPECT_TRUE(rig.received().sockets.empty());
  }
}

}  // namespace
}  // namespace mirel

/*
 * Runs dictations against fake sockets, breaks or ends the connection on the way, and checks the
 * text, the audio that is sent again, the events and what is booked against the keys. Entries in
 * rig.network.scripts go to the connections in the order these are opened, and socket(n) lets a
 * test act on one of them by hand. The Recovery tests deal with failures, the HandOff tests with a
 * server that announces its leaving, and the Replay tests with recorded audio that goes out again
 * when live dictation gave no final text. Time belongs to the rig, so durations can be compared
 * exactly.
 */
#include <gmock/gmock.h>

#include "tests/support/speech/session_rig.h"

namespace mirel {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;

constexpr char kGoAway[] = R"({"goAway":{}})";
constexpr char kHandleOffer[] = R"({"sessionResumptionUpdate":{"newHandle":"h1"}})";
// The tail of a setup frame that carries no handle and so asks for a new session. A resumed one
// ends with {"handle":"h1"} in the same place.
constexpr char kFreshSetupEnd[] = R"("sessionResumption":{}}})";
constexpr char kReplayNotice[] =
    "switch 1 to 1: Replaying locally stored audio through healthy Gemini key";

// Leaves "one two" committed and "three" as an interim on the first connection.
FakeSocket& begin_dictation(FakeServiceRig& rig) {
  rig.start();
  rig.speak("one two");
  // The commit has to fall between the two calls of speak(). It marks "one two" as covered by a
  // final, so a replacement connection is sent "three" again but not the words before it.
  rig.network.socket(0).commit();
  rig.speak("three");
  return rig.network.socket(0);
}

TEST(Recovery, ALostConnectionIsReplacedAndHearsWhatNoFinalCovered) {
  struct Case {
    std::function<void(FakeSocket&)> mishap;
    std::string reason;
    // What slot 1 keeps as its last error. Where the reason has the prefix "WebSocket error: ",
    // the booked text lacks it, and a plain close books nothing.
    std::optional<std::string> booked;
    KeyHealth health;
  };
  // The mishaps differ in what they cost the key: a close leaves it healthy, a failure or a server
  // error rests it, and a 401 marks it invalid. The message with both "error" and "goAway" must
  // count as an error, hence "Server error" instead of a graceful handoff.
  const Case cases[] = {
      {[](FakeSocket& socket) { socket.close(); }, "WebSocket closed unexpectedly", std::nullopt,
       KeyHealth::Healthy},
      {[](FakeSocket& socket) { socket.fail("reset"); }, "WebSocket error: reset", "reset",
       KeyHealth::Cooldown},
      {[](FakeSocket& socket) { socket.script.takes_frames = false; },
       "WebSocket error: Sending timed out", "Sending timed out", KeyHealth::Cooldown},
      {[](FakeSocket& socket) { socket.say(R"({"error":{},"goAway":{}})"); }, "Server error",
       "Server error", KeyHealth::Cooldown},
      {[](FakeSocket& socket) {
         // The server's text repeats the key twice, bare and in the query of the URL. Both must
         // come out masked, with the first six and last four characters left, in the event as well
         // as in the key pool.
         socket.say_error("401 " + test_key(1) + " " + socket.url().substr(socket.url().find('?')));
       },
       "401 AIzaSy••••key1 ?key=AIzaSy••••key1", "401 AIzaSy••••key1 ?key=AIzaSy••••key1",
       KeyHealth::Invalid},
  };
  for (const Case& test : cases) {
    // The last words reach the rig either before the mishap or after it. Transcript, resent audio,
    // events and bookings must be the same both ways.
    for (const bool while_flushing : {false, true}) {
      SCOPED_TRACE(test.reason + (while_flushing ? " after the release" : ""));
      FakeServiceRig rig(2);
      FakeSocket& first = begin_dictation(rig);
      if (while_flushing) rig.feed(spoken_pcm("four five six"));
      test.mishap(first);
      if (!while_flushing) rig.speak("four five six");
      const LiveSessionResult result = rig.finish();

      EXPECT_EQ(result.transcript, "one two three four five six");
      // "three" had only been an interim, so its audio goes out again together with what followed.
      // Comparing inside EXPECT_TRUE keeps a failure from printing the raw audio, as EXPECT_EQ
      // would.
      EXPECT_TRUE(rig.network.socket(1).audio() == spoken_pcm("three four five six"));
      EXPECT_TRUE(result.session_recovered && !result.used_replay_fallback);
      EXPECT_EQ(result.api_key_slot, 2);
      EXPECT_THAT(rig.connection_events(),
                  ElementsAre("attempt 1 with 1", "connected 1", "retry 2 with 2",
                              "switch 1 to 2: " + test.reason, "recovered 2", "end"));
      EXPECT_EQ(rig.slot(1).last_error, test.booked);
      EXPECT_EQ(rig.slot(1).health, test.health);
    }
  }
}

TEST(Recovery, TheEndOfInputIsSentAgainOnANewConnection) {
  FakeServiceRig rig(2);
  rig.network.scripts = {{.answers = false}};
  FakeSocket& first = begin_dictation(rig);
  const auto result = rig.begin_finish();
  // Makes sure that the end of input had already gone out on the first connection. Without this
  // the test would also pass if the failure came too early to need a second "activityEnd".
  ASSERT_EQ(first.frame_kinds().back(), "activityEnd");
  first.fail("reset");
  rig.runtime.settle();
  EXPECT_EQ(result->value().value().transcript, "one two three");
}

TEST(Recovery, GoesThroughTheKeysUntilOneIsConfirmed) {
  FakeServiceRig rig(5);
  // Four connections that fail at successive stages: refused, not opened, opened but taking no
  // frames, and set up but not confirmed. The fifth has no entry here and works.
  rig.network.scripts = {
      {.refusal = "HTTP 403"}, {.opens = false}, {.takes_frames = false}, {.confirms = false}};
  rig.start();
  rig.speak("hello");
  const LiveSessionResult result = rig.finish();

  EXPECT_EQ(result.transcript, "hello");
  // One term for each of the three connections that hang, 26,000 ms together. The refusal with
  // HTTP 403 comes at once and adds nothing, nor does "hello", which is spoken while the attempts
  // are still going on.
  EXPECT_EQ(result.elapsed_ms, 8000 + 10'000 + 8000);
  // The first three failures simply lead to another "attempt". The fourth connection took the
  // setup and then stayed silent, so leaving it is told as a retry, a switch and a recovery.
  EXPECT_THAT(
      rig.connection_events(),
      ElementsAre("attempt 1 with 1", "attempt 2 with 2", "attempt 3 with 3", "attempt 4 with 4",
                  "retry 5 with 5", "switch 4 to 5: Timed out waiting for setupComplete",
                  "recovered 5", "end"));
  EXPECT_EQ(rig.slot(1).health, KeyHealth::Invalid);
  EXPECT_EQ(rig.slot(2).last_error, "Connection timed out");
  EXPECT_EQ(rig.slot(3).last_error, "Sending timed out");
  EXPECT_EQ(rig.slot(4).last_error, "Timed out waiting for setupComplete");
  EXPECT_EQ(rig.slot(4).health, KeyHealth::Cooldown);
  // The file must equal the pool in memory, so the bookings checked above have been saved too.
  EXPECT_EQ(load_key_pool(rig.folder / "keys.json"), *rig.keys.lock());
}

TEST(Recovery, WithoutAnyConnectionTheAudioIsStillRecorded) {
  FakeServiceRig rig(2);
  rig.network.scripts = {{.refusal = "no route"}, {.refusal = "HTTP 429"}};
  rig.start();
  rig.speak("hello world");
  const LiveSessionResult result = rig.finish();

  EXPECT_EQ(result.transcript, "");
  EXPECT_EQ(result.duration_ms, 600);
  EXPECT_EQ(result.elapsed_ms, 600);
  // Although key 2 was the last to be tried, the result names slot 1. The service failure below
  // does come from the last refusal.
  EXPECT_EQ(result.api_key_slot, 1);
  EXPECT_EQ(result.service_failure, "Rate limit exceeded (HTTP/WS 429): HTTP 429");
  // The replay is announced, but no attempt follows the notice, since both keys have just failed.
  EXPECT_THAT(rig.events(),
              ElementsAre("attempt 1 with 1", "attempt 2 with 2",
                          "warning: Initial WebSocket connection failed (WebSocket connection "
                          "error: HTTP 429); recording locally for retry.",
                          kReplayNotice, "end"));
}

TEST(Recovery, WordsThatWereShownSurviveTheLossOfTheOnlyKey) {
  FakeServiceRig rig;
  rig.start();
  rig.speak("hello world");
  rig.network.socket(0).fail("reset");
  const LiveSessionResult result = rig.finish();

  EXPECT_EQ(result.transcript, "hello world");
  // This is true even though no second connection was opened, as the socket count below shows. The
  // transcript comes from the interim words of the lost one.
  EXPECT_TRUE(result.session_recovered);
  EXPECT_EQ(rig.network.socket_count(), 1);
  EXPECT_THAT(rig.events(),
              Contains("warning: Reconnect failed (All configured API keys are currently "
                       "unavailable or in cooldown: All configured keys are disabled, invalid, or "
                       "already failed in this session.); continuing local WAV capture for final "
                       "retry."));
}

// So that a dictation without text does not blame the user for what the network or the service did.
TEST(Recovery, TheResultSaysHowTheLastDealingsWithTheServiceFailed) {
  struct Case {
    std::string story;
    // One entry for each key in the pool, which is sized from this list. An entry of
    // kScriptedByHand leaves it to the mishap to make something happen.
    std::deque<SocketScript> scripts;
    std::function<void(FakeSocket&)> mishap;
    std::optional<std::string> told;
  };
  const auto nothing = [](FakeSocket&) {};
  // The prefix tells the stages apart: "WebSocket connection error" for a connection that did not
  // come about, "WebSocket error" for one that was lost later. In the last story the first key's
  // failure is forgotten, because the second key's service did listen and heard nothing.
  const Case cases[] = {
      {"heard nothing", {{.hears = false}}, nothing, std::nullopt},
      {"lost",
       {kScriptedByHand},
       [](FakeSocket& socket) { socket.fail("Network is unreachable"); },
       "WebSocket error: Network is unreachable"},
      {"closed",
       {kScriptedByHand},
       [](FakeSocket& socket) { socket.close(); },
       "WebSocket closed unexpectedly"},
      {"refused for now",
       {{.refusal = "HTTP 429"}},
       nothing,
       "Rate limit exceeded (HTTP/WS 429): HTTP 429"},
      {"key refused", {{.refusal = "HTTP 403"}}, nothing, "Invalid API key: HTTP 403"},
      {"never reached", {{.refusal = "no route"}}, nothing, "WebSocket connection error: no route"},
      {"never confirmed",
       {{.confirms = false}},
       nothing,
       "Session timed out waiting for setupComplete"},
      {"refused while listening",
       {kScriptedByHand},
       [](FakeSocket& socket) { socket.say_error("API key not valid"); },
       "Invalid API key: API key not valid"},
      {"failed while listening",
       {kScriptedByHand},
       [](FakeSocket& socket) { socket.say_error("Internal error"); },
       "Protocol error: Internal error"},
      {"lost, and the next key heard nothing",
       {kScriptedByHand, {.hears = false}},
       [](FakeSocket& socket) { socket.fail("reset"); },
       std::nullopt},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.story);
    FakeServiceRig rig(static_cast<SlotNumber>(test.scripts.size()));
    rig.network.scripts = test.scripts;
    rig.start();
    rig.speak("hello");
    // Lets the connection go through its script before the mishap hits it. Where the script itself
    // holds the failure, the mishap does nothing.
    rig.runtime.settle();
    test.mishap(rig.network.socket(0));
    rig.speak("world");
    const LiveSessionResult result = rig.finish();
    EXPECT_EQ(result.transcript, "");
    EXPECT_EQ(result.service_failure, test.told);
  }
}

TEST(HandOff, AResumedSessionGoesOnWhereTheOldConnectionStopped) {
  FakeServiceRig rig;
  FakeSocket& first = begin_dictation(rig);
  first.say(kHandleOffer);
  // An update that is not resumable must not replace the handle offered before, so the new
  // connection has to ask for h1 and not for h2.
  first.say(R"({"sessionResumptionUpdate":{"newHandle":"h2","resumable":false}})");
  rig.feed(spoken_pcm("four five six"));
  first.say(kGoAway);
  rig.runtime.advance(1s);

  FakeSocket& second = rig.network.socket(1);
  EXPECT_THAT(second.frames().at(0), EndsWith(R"("sessionResumption":{"handle":"h1"}}})"));
  EXPECT_FALSE(second.audio().empty());
  // A resumed session remembers what it has heard, so the two connections share the audio without
  // a gap or an overlap. After a failure, by contrast, the uncommitted "three" would be sent
  // twice.
  EXPECT_TRUE(first.audio() + second.audio() == spoken_pcm("one two three four five six"));
  second.say_final("One, two, and on.");
  rig.runtime.settle();
  EXPECT_EQ(rig.events().back(), "final: One, two, and on.");
  EXPECT_THAT(rig.events(), Contains("switch 1 to 1: Server requested graceful handoff (goAway)"));
  // Leaving at the server's request is not booked as an error of the key.
  EXPECT_EQ(rig.slot(1).error_count, 0);
}

TEST(HandOff, NeverResumesASessionThatWasAlreadyGivenUp) {
  FakeServiceRig rig(2);
  FakeSocket& first = begin_dictation(rig);
  // The handle belongs to the first connection's session. Once that is lost, neither the second
  // connection nor the third, opened after a goAway, may use it.
  first.say(kHandleOffer);
  first.fail("reset");
  rig.speak("four");
  rig.network.socket(1).commit();
  rig.speak("five");
  rig.network.socket(1).say(kGoAway);

  // finish() has to come before the frames are read, as it gives the third connection time to come
  // about.
  EXPECT_EQ(rig.finish().transcript, "one two three four five");
  EXPECT_THAT(rig.network.socket(1).frames().at(0), EndsWith(kFreshSetupEnd));
  EXPECT_THAT(rig.network.socket(2).frames().at(0), EndsWith(kFreshSetupEnd));
}

TEST(HandOff, IsNotNeededOnceTheAnswerIsComplete) {
  FakeServiceRig rig;
  rig.network.usual_script = kScriptedByHand;
  rig.start();
  rig.speak("hello");
  // begin_finish() returns before there is an answer, which the test must still give by hand.
  const auto result = rig.begin_finish();
  rig.network.socket(0).say(
      R"({"goAway":{},"serverContent":{"inputTranscription":{"text":"a"},"turnComplete":true}})");
  rig.runtime.settle();
  EXPECT_EQ(result->value().value().transcript, "a");
  EXPECT_EQ(rig.network.socket_count(), 1);
}

TEST(Replay, RescuesSpeechThatGaveNoText) {
  FakeServiceRig rig(3);
  rig.network.scripts = {{.hears = false}, {.refusal = "HTTP 429"}};
  rig.start();
  rig.speak("hello world");
  const LiveSessionResult result = rig.finish();

  EXPECT_EQ(result.transcript, "hello world");
  EXPECT_EQ(result.api_key_slot, 3);
  EXPECT_TRUE(result.session_recovered && result.used_replay_fallback);
  // The replay counts its attempts from 1 again and starts with key 2, passing over the key that
  // heard nothing.
  EXPECT_THAT(rig.connection_events(),
              ElementsAre("attempt 1 with 1", "connected 1", kReplayNotice, "attempt 1 with 2",
                          "retry 2 with 3", "connected 3", "end"));
  EXPECT_EQ(rig.slot(2).last_error, "WebSocket connection error: HTTP 429");
  EXPECT_EQ(rig.slot(3).success_count, 1);
}

TEST(Replay, IsOnlyForRecordingsThatShouldHoldSpeech) {
  struct Case {
    std::size_t milliseconds;
    char sample;  // 165 is just above -46 dBFS
    bool replayed;
  };
  // The bytes are low byte first, so \xA5 gives samples of 165: 20 * log10(165 / 32768) is -45.96
  // dBFS, just loud enough. \xA4 gives 164 and -46.01, just too quiet. A recording of 350 ms is
  // long enough and one of 349 ms is not.
  for (const Case test : {Case{350, '\xA5', true}, {349, '\xA5', false}, {350, '\xA4', false}}) {
    FakeServiceRig rig(2);
    rig.start();
    std::string pcm;
    while (pcm.size() < test.milliseconds * kBytesPerMillisecond) pcm += {test.sample, '\0'};
    rig.feed(pcm);
    EXPECT_FALSE(rig.finish().used_replay_fallback);
    // The number of connections is what shows a replay here. The flag above stays false even when
    // one was tried, because it brought no text.
    EXPECT_EQ(rig.network.socket_count(), test.replayed ? 2 : 1);
  }
}

TEST(Replay, TriesAFullPoolOnceMore) {
  FakeServiceRig rig(5);
  // The live session uses up all five refusals. The replay may go to the same keys again, and its
  // connection finds no entry left and works.
  rig.network.scripts.assign(5, {.refusal = "no route"});
  rig.start();
  rig.speak("hello world");
  const LiveSessionResult result = rig.finish();
  EXPECT_EQ(result.transcript, "hello world");
  EXPECT_EQ(result.service_failure, std::nullopt);
}

TEST(Replay, ThatYieldsNothingLeavesTheInterimWords) {
  FakeServiceRig rig(2);
  rig.network.scripts = {{.answers = false}, {.hears = false}};
  rig.start();
  rig.speak("hello world");
  const LiveSessionResult result = rig.finish();
  // Shows that the replay did take place. As it heard nothing, text and slot stay those of the
  // first connection, which had given interim words but no final.
  EXPECT_EQ(rig.network.socket_count(), 2);
  EXPECT_EQ(result.transcript, "hello world");
  EXPECT_EQ(result.api_key_slot, 1);
  EXPECT_FALSE(result.used_replay_fallback);
}

}  // namespace
}  // namespace mirel

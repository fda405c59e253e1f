// The exchanges that have a connection to themselves: buffer transcription and the key test.
#include <gmock/gmock.h>

#include "core/base/records.h"
#include "core/live_client/buffer_transcription.h"
#include "core/live_client/key_test.h"
#include "tests/support/speech/session_rig.h"

namespace mirel {
namespace {

using enum KeyFailureKind;
using testing::ElementsAre;
using Says = std::function<void(FakeSocket&)>;

const Says kNothing = [](FakeSocket&) {};
const Says kCloses = [](FakeSocket& socket) { socket.close(); };
// The 429 shows where the text decides the kind of failure: it gives RateLimited while an answer
// or the confirmation is awaited, but Transient while audio is being sent.
const Says kBreaks = [](FakeSocket& socket) { socket.fail("reset, 429"); };

Says says(std::string json) {
  return [json](FakeSocket& socket) { socket.say(json); };
}

// Runs `task`, with the service doing `act` after `delay`.
template <class T>
T run_with(FakeServiceRig& rig, Task<T> task, Duration delay, const Says& act) {
  // By the end of the delay the task must have opened its first connection, because `act` is
  // handed socket 0.
  const auto result = rig.runtime.start(std::move(task));
  rig.runtime.advance(delay);
  act(rig.network.socket(0));
  rig.runtime.advance_until([&] { return result->has_value(); });
  return result->value();
}

auto transcribe(FakeServiceRig& rig, std::string_view pcm, Duration delay = 0s,
                const Says& act = kNothing) {
  // The key is passed directly and not drawn from the pool, whose success count therefore stays at
  // 0. The locals may be referred to by the task, since run_with returns only with its result.
  const SlotKey key{1, test_key(1)};
  const BufferJob job{pcm, rig.options, rig.listen()};
  return run_with(rig, transcribe_buffer(rig.service, key, job), delay, act);
}

TEST(BufferTranscription, SendsEveryByteBetweenTheMarksOfItsMode) {
  // These 6401 bytes make two chunks of 3200 and one of a single byte, a tail that must be neither
  // lost nor padded. Three chunks at 12 ms each give the latency of 36 ms.
  const std::string pcm = spoken_pcm("hello").substr(0, 6401);
  FakeServiceRig manual;
  const BufferTranscript transcript = transcribe(manual, pcm).value();
  manual.runtime.settle();
  EXPECT_EQ(transcript.text, "hello");
  EXPECT_EQ(transcript.language, "en-US");
  EXPECT_EQ(transcript.latency_ms, 3 * 12);
  EXPECT_TRUE(manual.network.socket(0).audio() == pcm);
  EXPECT_THAT(manual.network.socket(0).frame_kinds(),
              ElementsAre("setup", "activityStart", "audio", "audio", "audio", "activityEnd"));
  EXPECT_THAT(manual.events(), ElementsAre("connected 1", "interim: hello", "final: hello", "end"));
  EXPECT_EQ(manual.slot(1).success_count, 0);

  FakeServiceRig automatic;
  automatic.options.vad_mode = VadMode::Auto;
  // Without audio the end of the stream follows the setup directly, and no silence is added.
  transcribe(automatic, "");
  EXPECT_THAT(automatic.network.socket(0).frame_kinds(), ElementsAre("setup", "audioStreamEnd"));
}

TEST(BufferTranscription, AFinalOnTheWayDoesNotEndIt) {
  FakeServiceRig rig;
  rig.options.mode = TranscriptionMode::Verbatim;
  // Two words fill six chunks, which take 72 ms to send, so at 30 ms this completes a turn in
  // mid-sending. The remaining audio must still go out, and Verbatim mode adds its text to the
  // first part.
  const Says commits = [](FakeSocket& socket) { socket.commit(/*turn_complete=*/true); };
  EXPECT_EQ(transcribe(rig, spoken_pcm("one two"), 30ms, commits).value().text, "one two");
}

TEST(BufferTranscription, SucceedsWithWhatIsCommittedWhenTheAnswerEnds) {
  const Says ends_activity = says(R"({"voiceActivity":{"type":"ACTIVITY_END"}})");
  struct Case {
    std::string pcm;
    Says after_100_ms;
    std::uint64_t latency_ms;
  };
  // With speech, the 10 s run from the end of sending at 36 ms, even if the end of activity is
  // reported at 100 ms. Without audio that report leaves 2 s more, so 100 + 2000. A close or a
  // completed turn ends the wait at once.
  const Case cases[] = {
      {spoken_pcm("hello"), kNothing, 36 + 10'000},
      {spoken_pcm("hello"), ends_activity, 36 + 10'000},
      {"", ends_activity, 100 + 2000},
      {"", kCloses, 100},
      {"", says(R"({"serverContent":{"turnComplete":true}})"), 100},
  };
  for (const Case& test : cases) {
    FakeServiceRig rig;
    rig.network.usual_script.answers = false;
    const BufferTranscript transcript = transcribe(rig, test.pcm, 100ms, test.after_100_ms).value();
    EXPECT_EQ(transcript.text, "");
    EXPECT_EQ(transcript.latency_ms, test.latency_ms);
  }
}

TEST(BufferTranscription, ForgivesABrokenConnectionOnceItHasText) {
  FakeServiceRig rig;
  rig.network.usual_script.answers = false;
  const auto transcript = transcribe(rig, spoken_pcm("hello"), 30ms, [&](FakeSocket& socket) {
    socket.commit();
    // Lets the sending finish, so that the break falls into the wait for the answer, where
    // committed text is enough. With none committed, a break at this stage is an error, as a case
    // of the next test shows.
    rig.runtime.advance(1s);
    socket.fail("reset");
  });
  EXPECT_EQ(transcript.value().text, "hello");
}

TEST(BufferTranscription, SaysWhyItFailedAndWhatThatMeansForTheKey) {
  struct Case {
    SocketScript script;
    Duration delay;
    Says act;
    KeyFailureKind kind;
    CoreError error;
  };
  // The delay picks the stage: at 5 ms audio is still being sent, as its three chunks take 36 ms,
  // while after 1 s the answer is awaited. A service message is passed on with the key masked, and
  // an error without one becomes "API error".
  const Case cases[] = {
      {{.opens = false}, 0s, kNothing, Transient, {CoreError::Timeout, "WebSocket connect"}},
      {{.refusal = "HTTP 403"}, 0s, kNothing, InvalidAuth, {CoreError::WebSocket, "HTTP 403"}},
      {{.confirms = false}, 0s, kNothing, Transient, {CoreError::Timeout, "setupComplete"}},
      {{.confirms = false},
       0s,
       kCloses,
       Transient,
       {CoreError::WebSocket, "Closed before setupComplete"}},
      {{}, 5ms, says(R"({"error":{}})"), Transient, {CoreError::Protocol, "API error"}},
      {{}, 5ms, kBreaks, Transient, {CoreError::WebSocket, "reset, 429"}},
      {{},
       5ms,
       [](FakeSocket& socket) { socket.script.takes_frames = false; },
       Transient,
       {CoreError::WebSocket, "Sending timed out"}},
      {{.answers = false}, 1s, kBreaks, RateLimited, {CoreError::WebSocket, "reset, 429"}},
      {{.answers = false},
       1s,
       [](FakeSocket& socket) { socket.say_error("quota of " + test_key(1)); },
       RateLimited,
       {CoreError::Protocol, "quota of AIzaSy••••key1"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.error.detail);
    FakeServiceRig rig;
    rig.network.usual_script = test.script;
    const auto outcome = transcribe(rig, spoken_pcm("hello"), test.delay, test.act);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().kind, test.kind);
    EXPECT_EQ(core_error_text(outcome.error().error), core_error_text(test.error));
  }
}

TEST(BufferTranscription, OverThePoolFailsAsItsLastKeyDidOrForWantOfAKey) {
  // Each key gets one connection, and the second refusal replaces the first. An empty pool opens
  // none.
  for (const auto& [key_count, error] : {std::pair{2, CoreError{CoreError::WebSocket, "second"}},
                                         {0, CoreError{CoreError::NoApiKeys}}}) {
    FakeServiceRig rig(key_count);
    rig.network.scripts = {{.refusal = "first"}, {.refusal = "second"}};
    const BufferJob job{"", rig.options};
    EXPECT_EQ(rig.runtime.run(transcribe_with_key_pool(rig.service, job)).error(), error);
    EXPECT_EQ(rig.network.socket_count(), key_count);
  }
}

TEST(KeyTest, VerifiesAKeyAndTimesBothStages) {
  FakeServiceRig rig;
  // Leaves the probe unanswered until the test answers it by hand, so that both stages take a
  // known time: 800 + 42 = 842 ms.
  rig.network.answers = {std::nullopt};
  rig.network.usual_script.confirms = false;
  const auto result = rig.runtime.start(test_api_key(rig.service, 4, " k "));
  rig.runtime.advance(800ms);
  rig.network.answer_waiting_request(HttpResponse{200});
  rig.runtime.advance(42ms);
  rig.network.socket(0).say(R"({"goAway":{}})");
  // A value of 0 confirms as well, since presence is what counts; the goAway before it is passed
  // over.
  rig.network.socket(0).say(R"({"setupComplete":0})");
  rig.runtime.settle();

  // The delimiter j is needed because the message ends in )", which would close a plain raw
  // string.
  EXPECT_EQ(to_json(result->value()),
            R"j({"slot":4,"ok":true,"model":"gemini-transcribe-live-1","latencyMs":842,)j"
            R"j("httpOk":true,"wsSetupOk":true,"failureKind":null,)j"
            R"j("message":"Verified (842 ms RTT)"})j");
  EXPECT_EQ(rig.network.requests().at(0).url, key_probe_url("speech.test", "k"));
  EXPECT_FALSE(rig.network.socket(0).is_open());
}

void expect_failure(const KeyTestResult& result, KeyFailureKind kind, const std::string& message) {
  // A failed test reports no latency, even when the probe itself went through.
  EXPECT_FALSE(result.ok || result.latency_ms);
  EXPECT_EQ(result.failure_kind, kind) << message;
  EXPECT_EQ(result.message, message);
}

TEST(KeyTest, StopsAtABlankKeyOrAFailedProbe) {
  const std::string key = test_key(1);
  const std::string padding(170, '.');
  struct Case {
    std::string key;
    FakeNetwork::Answer answer;
    KeyFailureKind kind;
    std::string message;
  };
  // The blank key fails although a request would have been answered with 200. In the 403 body the
  // key has an escaped slash, so the JSON must be decoded before masking can find it. In the last
  // case masking comes before the cut: 170 dots and ten characters of the masked key make 180.
  // Cutting first would leave a piece of the plain key that no longer matches.
  const Case cases[] = {
      {" \t", HttpResponse{200}, InvalidAuth, "API key is empty."},
      {key, std::nullopt, Transient, "Network error reaching Gemini API: The request timed out"},
      {key, failure("no route"), Transient, "Network error reaching Gemini API: no route"},
      {key, HttpResponse{403, R"({"error":{"message":"AIzaSy+secret\/key1 is blocked"}})"},
       InvalidAuth, "HTTP 403: AIzaSy••••key1 is blocked"},
      {key, HttpResponse{429, padding + key}, RateLimited, "HTTP 429: " + padding + "AIzaSy••••"},
  };
  for (const Case& test : cases) {
    FakeServiceRig rig;
    rig.network.usual_answer = test.answer;
    const KeyTestResult result = rig.runtime.run(test_api_key(rig.service, 1, test.key));
    expect_failure(result, test.kind, test.message);
    EXPECT_FALSE(result.http_ok);
    EXPECT_EQ(rig.network.socket_count(), 0);
  }
}

TEST(KeyTest, JudgesTheStatusOfAProbeWhoseBodyNeverComes) {
  FakeServiceRig rig;
  rig.network.usual_answer = std::nullopt;
  // The status is known before the body and is judged by itself; the timeout alone would have been
  // Transient.
  rig.network.status_while_waiting = 403;
  expect_failure(rig.runtime.run(test_api_key(rig.service, 1, test_key(1))), InvalidAuth,
                 "HTTP 403: ");
}

TEST(KeyTest, NamesTheStageAtWhichTheSocketFailed) {
  const SocketScript mute{.confirms = false};
  struct Case {
    SocketScript script;
    Says after_a_second;
    KeyFailureKind kind;
    std::string message;
    // One second is the least that can be measured, because run_with moves the clock that far
    // before it looks for a result.
    Duration takes = 1s;
  };
  // Connecting and sending give up after 10 s and the confirmation after 8 s, which an empty
  // message at 1 s does not prolong. An error outweighs a setupComplete in the same frame. An
  // empty error message is kept as it is, while a missing one becomes "API error".
  const Case cases[] = {
      {{.refusal = "HTTP 403"}, kNothing, InvalidAuth, "WebSocket connect failed: HTTP 403"},
      {{.opens = false}, kNothing, Transient, "WebSocket connect timed out", 10s},
      {{.takes_frames = false},
       kNothing,
       Transient,
       "Failed to send setup message: Sending timed out",
       10s},
      {mute, says("{}"), Transient, "Timed out waiting for setupComplete", 8s},
      {mute, kCloses, Transient, "WebSocket closed before setupComplete"},
      {mute, kBreaks, RateLimited, "WebSocket error during setup: reset, 429"},
      {mute, says(R"({"setupComplete":{},"error":{}})"), Transient, "API error"},
      {mute, says(R"({"error":{"message":""}})"), Transient, ""},
  };
  for (const Case& test : cases) {
    FakeServiceRig rig;
    rig.network.usual_script = test.script;
    const Instant started_at = rig.runtime.now();
    const KeyTestResult result =
        run_with(rig, test_api_key(rig.service, 1, test_key(1)), 1s, test.after_a_second);
    expect_failure(result, test.kind, test.message);
    // The probe's success stays on record, which tells these failures from those of the first
    // stage.
    EXPECT_TRUE(result.http_ok);
    EXPECT_EQ(rig.runtime.now() - started_at, test.takes) << test.message;
  }
}

}  // namespace
}  // namespace mirel

/*
 * Plays whole live sessions against a fake service on a simulated clock, so that waits can be
 * checked to the millisecond. The rig feeds audio to a session, which records it to a WAV file and
 * sends it over a fake socket; the socket's script, or the test by hand, supplies the answers. A
 * finish ends the input and yields the result. Concluding, cancelling and dropping the handle end
 * the session too, but differ in what becomes of the recording and the text. The audio takes 32
 * bytes per millisecond.
 */
#include <gmock/gmock.h>

#include "core/audio_vault/wav_format.h"
#include "core/live_client/audio_buffer.h"
#include "tests/support/speech/session_rig.h"

namespace mirel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;

constexpr char kActivityEnd[] = R"({"voiceActivity":{"type":"ACTIVITY_END"}})";
constexpr char kTurnComplete[] = R"({"serverContent":{"turnComplete":true}})";

std::string silence(std::size_t bytes) { return std::string(bytes, '\0'); }

TEST(AudioBuffer, GivesBackAnyStretchOfALongRecording) {
  std::string pcm;
  AudioBuffer buffer;
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const std::string piece(1'500'001, letter);
    pcm += piece;
    buffer.append(piece);
  }
  // The request runs seven bytes past the end and is cut to what is there. EXPECT_TRUE keeps a
  // failure from printing 39 MB twice.
  EXPECT_TRUE(buffer.copy(7, pcm.size()) == pcm.substr(7));
  // The offset is the last byte of the y piece, so the copy has to cross into the next one.
  EXPECT_EQ(buffer.copy(25 * 1'500'001 - 1, 3), "yzz");
}

TEST(LiveSession, DeliversTheWordsAndTheRecordingTheMomentTheServiceAnswers) {
  FakeServiceRig rig;
  rig.start();
  rig.speak("hello বাংলায়");
  const LiveSessionResult result = rig.finish();

  EXPECT_EQ(result.transcript, "hello বাংলায়");
  EXPECT_EQ(result.detected_language, "en-US");
  EXPECT_EQ(result.duration_ms, 600);
  // Equal to the spoken time, because the answer comes at once and finishing adds no wait.
  EXPECT_EQ(result.elapsed_ms, 600);
  EXPECT_NEAR(result.rms_dbfs, -15.2, 0.1);
  EXPECT_FALSE(result.session_recovered || result.used_replay_fallback);
  EXPECT_THAT(result.recording_id, MatchesRegex("........-....-4...-....-............"));
  EXPECT_EQ(result.wav_filename, result.recording_id + ".wav");
  EXPECT_TRUE(read_wav_pcm(result.wav_path).value().samples == spoken_pcm("hello বাংলায়"));
  EXPECT_THAT(rig.events(), ElementsAre("attempt 1 with 1", "connected 1", "interim: hello",
                                        "interim: hello বাংলায়", "final: hello বাংলায়", "end"));
  EXPECT_FALSE(rig.network.socket(0).is_open());
  EXPECT_EQ(rig.slot(1).success_count, 1);
}

// Concluding still counts as success: the result has the whole recording, but an interim already
// heard is dropped and not promoted to text.
TEST(LiveSession, ConcludedItKeepsTheRecordingAndGivesUpOnTheText) {
  enum When { WhileAwaitingTheText, BeforeTheFinish, DuringTheReplay };
  for (const When when : {WhileAwaitingTheText, BeforeTheFinish, DuringTheReplay}) {
    FakeServiceRig rig(2);
    rig.network.scripts = {when == DuringTheReplay ? SocketScript{.hears = false} : kScriptedByHand,
                           kScriptedByHand};
    rig.start();
    rig.speak("hello world");
    rig.network.socket(0).say_interim("hello");
    std::shared_ptr<std::optional<CoreResult<LiveSessionResult>>> finished;
    if (when != BeforeTheFinish) finished = rig.begin_finish();
    EXPECT_EQ(rig.network.socket_count(), when == DuringTheReplay ? 2 : 1) << when;
    conclude_live_session(*rig.handle);
    rig.runtime.settle();
    // The session is over before the finish is asked for, so its result must have been kept.
    if (when == BeforeTheFinish) finished = rig.begin_finish();

    ASSERT_TRUE(finished->has_value()) << when;
    ASSERT_TRUE(finished->value()) << when << core_error_text(finished->value().error());
    const LiveSessionResult& result = finished->value().value();
    EXPECT_EQ(result.transcript, "") << when;
    EXPECT_EQ(result.duration_ms, 600);
    EXPECT_TRUE(read_wav_pcm(result.wav_path).value().samples == spoken_pcm("hello world"));
    // Unchanged by the conclusion: although there is a second key, no further replay starts.
    EXPECT_EQ(rig.network.socket_count(), when == DuringTheReplay ? 2 : 1) << when;
  }
}

// Of 3300 bytes one chunk of 3200 goes out, and the other 100 wait for the finish. Manual mode
// then sends them and marks the end. Auto mode also adds 6400 bytes, or 200 ms, of silence, so its
// three audio frames hold 3200 + 100 + 6400 bytes.
TEST(LiveSession, HoldsBackAPartialChunkAndMarksTheSpeechAsItsModeRequires) {
  for (const VadMode mode : {VadMode::Manual, VadMode::Auto}) {
    FakeServiceRig rig;
    rig.options.vad_mode = mode;
    rig.start();
    const std::string pcm(3300, '\1');
    rig.feed(pcm);
    rig.runtime.advance(1s);
    const FakeSocket& socket = rig.network.socket(0);
    EXPECT_EQ(socket.audio().size(), 3200);
    rig.finish();
    if (mode == VadMode::Manual) {
      EXPECT_THAT(socket.frame_kinds(),
                  ElementsAre("setup", "activityStart", "audio", "audio", "activityEnd"));
      EXPECT_TRUE(socket.audio() == pcm);
    } else {
      EXPECT_THAT(socket.frame_kinds(),
                  ElementsAre("setup", "audio", "audio", "audio", "audioStreamEnd"));
      EXPECT_TRUE(socket.audio() == pcm + silence(6400));
    }
  }
}

TEST(LiveSession, PacesABacklogUntilTheUserFinishes) {
  FakeServiceRig rig;
  rig.network.usual_script = kScriptedByHand;
  rig.start();
  std::string pcm;
  // The 400,000 bytes make exactly 125 chunks of 3200. The numbers repeat after 9973, a prime, so
  // no two chunks are alike and a lost or swapped one would show.
  for (int i = 0; i < 100'000; ++i) pcm += fmt::format("{:04}", i % 9973);
  rig.feed(pcm);
  const std::string& sent = rig.network.socket(0).audio();
  rig.runtime.advance(49ms);
  // Six chunks go out before the 50 ms mark and six more on it. At that pace 125 chunks would take
  // about a second, but the finish below sends the rest with no further advance of the clock.
  EXPECT_EQ(sent.size(), 6 * 3200);
  rig.runtime.advance(1ms);
  EXPECT_EQ(sent.size(), 12 * 3200);
  rig.begin_finish();
  EXPECT_TRUE(sent == pcm);
}

TEST(LiveSession, AFinishWaitsForTheConfirmation) {
  FakeServiceRig rig;
  rig.network.usual_script.confirms = false;
  rig.start();
  rig.speak("hello");
  const auto result = rig.begin_finish();
  rig.runtime.advance(5s);
  // The speech and its end are held back behind the confirmation.
  EXPECT_THAT(rig.network.socket(0).frame_kinds(), ElementsAre("setup"));
  rig.network.socket(0).say(R"({"setupComplete":{}})");
  rig.runtime.settle();
  EXPECT_EQ(result->value().value().transcript, "hello");
  // This is 300 ms of speech plus the five seconds of waiting; the first measurement is taken
  // whole.
  EXPECT_EQ(rig.slot(1).latency_ema_ms, 5300);
}

TEST(LiveSession, StopsWaitingForTheAnswerByTheEarliestRuleThatHolds) {
  using Says = std::function<void(FakeSocket&)>;
  const Says nothing = [](FakeSocket&) {};
  const Says interim = [](FakeSocket& socket) { socket.say_interim("b"); };
  const Says final = [](FakeSocket& socket) { socket.say_final("a"); };
  const Says activity_end = [](FakeSocket& socket) { socket.say(kActivityEnd); };
  const Says turn_complete = [](FakeSocket& socket) { socket.say(kTurnComplete); };
  struct Case {
    std::string_view name;
    std::vector<Says> before_the_end;
    Says after_50_ms;
    Duration wait;
    std::string_view transcript;
    VadMode vad_mode = VadMode::Auto;
    bool fast = false;
    bool silent = false;
  };
  // Waits count from the release, and the late event comes at 50 ms. After a final, Auto mode
  // lingers 180 ms (50 + 180 = 230), Manual mode 100 ms and a fast finish not at all. A completed
  // turn ends the wait if there is text or the mode is Manual. Text from before the release means
  // 1200 ms if the end of speech was reported and no interim is open, otherwise 4500 ms, or 120 ms
  // when fast. Without text the limit is 8 s, but silent audio with a reported end stops 1800 ms
  // after the report.
  const Case cases[] = {
      {"final", {}, final, 230ms, "a"},
      {"final, manual", {}, final, 150ms, "a", VadMode::Manual},
      {"final, fast", {}, final, 50ms, "a", VadMode::Auto, true},
      {"interim, fast", {final, interim}, nothing, 120ms, "a b", VadMode::Auto, true},
      {"no text, fast", {}, nothing, 8s, "", VadMode::Auto, true},
      {"turn with text", {final}, turn_complete, 50ms, "a"},
      {"turn without text", {}, turn_complete, 8s, ""},
      {"turn without text, manual", {}, turn_complete, 50ms, "", VadMode::Manual},
      {"all said before the end", {final, activity_end}, nothing, 1200ms, "a"},
      {"an interim is open", {final, activity_end, interim}, nothing, 4500ms, "a"},
      {"no end of speech", {final}, nothing, 4500ms, "a"},
      {"interim only", {interim}, nothing, 4500ms, "b"},
      {"speech without text", {}, activity_end, 8s, ""},
      {"silence", {}, activity_end, 1850ms, "", VadMode::Auto, false, true},
      {"silence, unreported", {}, nothing, 8s, "", VadMode::Auto, false, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    FakeServiceRig rig;
    rig.network.usual_script = kScriptedByHand;
    rig.options.vad_mode = test.vad_mode;
    rig.start();
    rig.feed(test.silent ? silence(9600) : spoken_pcm("hello"));
    for (const Says& says : test.before_the_end) says(rig.network.socket(0));
    // Earlier messages must be taken in before the release, or they would count as answers to it.
    rig.runtime.settle();

    const Instant released_at = rig.runtime.now();
    const auto result = rig.begin_finish(test.fast);
    rig.runtime.advance(50ms);
    test.after_50_ms(rig.network.socket(0));
    // Stops the clock at the step that brings the result, which makes the exact comparison below
    // possible.
    ASSERT_TRUE(rig.runtime.advance_until([&] { return result->has_value(); }));
    EXPECT_EQ(rig.runtime.now() - released_at, test.wait);
    // With nothing committed the interim serves as the text. Beside a final it is added in the
    // fast case ("a b") but left out in the slower one ("a").
    EXPECT_EQ(result->value().value().transcript, test.transcript);
  }
}

TEST(LiveSession, SkipsFramesItCannotReadAndTakesJsonFromBinaryOnes) {
  FakeServiceRig rig;
  rig.network.usual_script = kScriptedByHand;
  rig.start();
  FakeSocket& socket = rig.network.socket(0);
  socket.say(R"({"error":)");
  // Nesting this deep could exhaust the stack of a parser that recursed without a limit.
  socket.say(std::string(100'000, '['));
  socket.say(R"({"error":{"message":7}})");
  socket.emit({SocketEvent::Binary, "{\"error\":{\"message\":\"\xFF\"}}"});
  socket.emit({SocketEvent::Binary, R"({"serverContent":{"inputTranscription":{"text":"a"}}})"});
  rig.runtime.settle();
  // There is no "end" event: the session outlives four bad frames, although three of them name an
  // error.
  EXPECT_THAT(rig.events(), ElementsAre("attempt 1 with 1", "connected 1", "final: a"));
}

TEST(LiveSession, KeepsItsFileReadableWhileItRecords) {
  FakeServiceRig rig;
  rig.start();
  rig.speak("the quick brown fox jumps over the lazy dog");
  // The nine words last longer than two seconds, and the file is read while the session is still
  // open. It shows 2000 ms of audio, so what can be read may trail what was spoken.
  EXPECT_EQ(read_wav_pcm(rig.recordings().at(0)).value().samples.size(), 2000 * 32);
}

TEST(LiveSession, DoesNotStartWithoutAKeyOrAPlaceForItsRecording) {
  const auto failure_of = [](SessionRig& rig) {
    const auto started =
        rig.runtime.run(start_live_session(rig.service, rig.vault, {}, rig.listen()));
    EXPECT_THAT(rig.events(), ElementsAre("end"));
    EXPECT_THAT(rig.recordings(), IsEmpty());
    // A start that succeeds gives nullopt, which equals none of the expected errors.
    return started.has_value() ? std::nullopt : std::optional(started.error().kind);
  };
  FakeServiceRig disabled_key;
  disabled_key.keys.lock()->find(1)->enabled = false;
  EXPECT_EQ(failure_of(disabled_key), CoreError::NoApiKeys);

  FakeServiceRig poisoned_pool;
  EXPECT_ANY_THROW({
    const auto pool = poisoned_pool.keys.lock();
    throw std::runtime_error("while holding the lock");
  });
  EXPECT_EQ(failure_of(poisoned_pool), CoreError::Config);

  FakeServiceRig blocked_folder;
  blocked_folder.folder.write("recordings", "a file");
  EXPECT_EQ(failure_of(blocked_folder), CoreError::Io);
}

TEST(LiveSession, FinishesAtOnceWithoutAudioEvenWhileConnecting) {
  FakeServiceRig rig;
  rig.network.usual_script.opens = false;
  rig.start();
  // Empty audio counts as none, so the finish need not wait for a connection that never opens.
  rig.feed("");
  const LiveSessionResult result = rig.finish();
  EXPECT_EQ(result.elapsed_ms, 0);
  // A finite floor stands in for the level of no samples, whose logarithm would have no finite
  // value.
  EXPECT_EQ(result.rms_dbfs, -96);
  EXPECT_EQ(rig.slot(1).error_count, 0);
}

TEST(LiveSession, CancelInterruptsEveryWaitBlamesNoKeyAndDeletesTheRecording) {
  struct Case {
    std::string_view waiting_for;
    std::deque<SocketScript> scripts;
  };
  const Case cases[] = {
      {"the handshake", {{.opens = false}}},
      {"a send", {{.takes_frames = false}}},
      {"the confirmation", {{.confirms = false}}},
      {"the answer", {kScriptedByHand}},
      {"a replay", {{.hears = false}, {.opens = false}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.waiting_for);
    FakeServiceRig rig(3);
    rig.network.scripts = test.scripts;
    rig.start();
    rig.speak("hello world");
    const auto finished = rig.begin_finish();

    const Instant cancelled_at = rig.runtime.now();
    rig.runtime.run(cancel_live_session(*rig.handle));
    // The clock stands still, so cancelling does not sit out the timeout of the wait it
    // interrupts.
    EXPECT_EQ(rig.runtime.now(), cancelled_at);
    EXPECT_THAT(rig.recordings(), IsEmpty());
    // Three keys are available, yet cancelling opens no socket beyond those already in use.
    EXPECT_EQ(rig.network.socket_count(), test.scripts.size());
    EXPECT_FALSE(rig.network.last_socket().is_open());
    EXPECT_EQ(rig.slot(1).error_count + rig.slot(2).error_count, 0);
    EXPECT_EQ(rig.events().back(), "end");
    EXPECT_EQ(finished->value().error().detail, "Live session finish channel closed");
    EXPECT_EQ(rig.begin_finish()->value().error().detail, "Live session task stopped unexpectedly");
    rig.runtime.run(cancel_live_session(*rig.handle));
  }
}

TEST(LiveSession, ASecondFinishTakesTheResultFromTheFirst) {
  FakeServiceRig rig;
  // Leaves the first finish still waiting when the second one comes.
  rig.network.usual_script.answers = false;
  rig.start();
  rig.speak("hello");
  const auto first = rig.begin_finish();
  EXPECT_EQ(rig.finish().transcript, "hello");
  EXPECT_EQ(first->value().error().detail, "Live session finish channel closed");
}

TEST(LiveSession, KeepsTheRecordingWhenItsHandleIsDroppedOrTheProgramEnds) {
  for (const bool program_ends : {false, true}) {
    FakeServiceRig rig;
    rig.start();
    rig.speak("hello");
    if (program_ends) {
      rig.runtime.shut_down();
    } else {
      rig.handle.reset();
      // After the handle is dropped the runtime has to run before the session is wound up;
      // shut_down above needs no such step.
      rig.runtime.settle();
    }
    EXPECT_FALSE(rig.network.socket(0).is_open());
    EXPECT_TRUE(read_wav_pcm(rig.recordings().at(0)).value().samples == spoken_pcm("hello"));
  }
}

}  // namespace
}  // namespace mirel

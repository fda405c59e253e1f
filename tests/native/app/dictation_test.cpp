/*
 * Runs whole dictations through the wired program, from a key or command to the text in the
 * foreground window, and checks the pill, tray, sounds, clipboard and vault on the way. A test
 * holds a key, feeds speech, lets go and waits for a status, while the fake service answers from a
 * script or by hand. The TypingLive tests add words that are typed while the user is still
 * speaking. Fakes that wait on request bring about orders of events that are otherwise rare, such
 * as a slow microphone or a paste still going on when the answer comes. A last test looks at the
 * sounds themselves.
 */
#include "core/audio_vault/wav_format.h"
#include "dictation/sounds.h"
#include "tests/native/app/wired_program.h"

namespace mirel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

struct Dictating : WiredProgram {
  // Reads the stored file and not the program's memory, so an entry must have been saved to be
  // found. New entries stand at the front.
  Json newest_entry() { return stored("vault/vault.json")["entries"].at(0); }
  std::string tray_item() { return tray().entry("dictate_toggle").text; }

  // Checks that the present status lasts exactly this long. For 650 ms it must still be there
  // after 649 ms and have turned to "idle" one millisecond later. Call it as soon as the status
  // appears, because time that has already passed would shorten the hold.
  void expect_hold_of(Duration hold) {
    const Json status = hud()["status"];
    runtime.advance(hold - 1ms);
    EXPECT_EQ(hud()["status"], status);
    runtime.advance(1ms);
    EXPECT_EQ(hud()["status"], "idle");
  }
};

TEST_F(Dictating, PushToTalkPastesTheWordsAndKeepsARecord) {
  launch_with({{"snippets", {{{"trigger", "world"}, {"replacement", "everyone"}}}}});
  clipboard.copy("what the user had copied");

  press(kRightAlt);
  EXPECT_EQ(tray_item(), "Stop Dictation");
  speak("hello world");
  // The pill shows the words as they were heard. The snippet that turns "world" into "everyone" is
  // applied to the final text, which is what the editor and the vault receive.
  EXPECT_EQ(hud()["interimText"], "hello world");
  EXPECT_THAT(events("audio-levels"), Not(IsEmpty()));
  release(kRightAlt);
  await_status("inserted");

  EXPECT_EQ(editor_text(), "hello everyone");
  // The paste goes by way of the clipboard, and the user's own text comes back some time after the
  // status has changed, so the test has to wait for it.
  EXPECT_TRUE(eventually([&] { return clipboard.text() == "what the user had copied"; }));
  EXPECT_FALSE(is_recording());
  EXPECT_EQ(tray_item(), "Start Dictation");
  EXPECT_THAT(sound_player.played(), ElementsAre(start_sound(), stop_sound()));

  const Json entry = newest_entry();
  EXPECT_EQ(entry["transcript"], "hello everyone");
  EXPECT_EQ(entry["wordCount"], 2);
  EXPECT_EQ(entry["durationMs"], 600);
  EXPECT_EQ(entry["insertionStatus"], "Inserted");
  EXPECT_EQ(entry["targetApp"], "notes.exe — Notes");
  // The entry holds a key into the map of icons, not the icon itself.
  EXPECT_TRUE(call("get_app_icons_map").contains(entry["targetAppIcon"]));

  expect_hold_of(650ms);
  // The record is stored and the key's use is booked before the pill says "inserted". Sound levels
  // were sent as well, as checked above, but the trail does not list them.
  EXPECT_THAT(event_trail(), ElementsAre("connecting", "listening", "processing", "vault-updated",
                                         "keys-updated", "inserted", "idle"));
}

TEST_F(Dictating, HandsFreeListensUntilItsKeysArePressedAgain) {
  launch_with({{"soundEffectsEnabled", false}, {"keepIdlePillDocked", false}});
  tap_hands_free();
  EXPECT_TRUE(pill().state().visible);
  speak("hello");
  // The push-to-talk key must neither end nor split a hands-free dictation, so the words from
  // before and after it arrive as one text.
  press(kRightAlt);
  release(kRightAlt);
  speak("world");
  tap_hands_free();
  await_status("idle");

  EXPECT_EQ(editor_text(), "hello world");
  EXPECT_FALSE(pill().state().visible);
  EXPECT_THAT(sound_player.played(), IsEmpty());
}

TEST_F(Dictating, PushToTalkBecomesHandsFreeWhenTheOtherKeyFollowsAtOnce) {
  launch_with();
  keyboard.press(kRightAlt);
  keyboard.press(kRightCtrl);
  // Letting go of right Alt would end a push-to-talk dictation. As right Ctrl went down first, the
  // dictation is now hands-free and goes on until the keys are tapped again.
  keyboard.release(kRightAlt);
  release(kRightCtrl);
  speak("hello");
  EXPECT_TRUE(is_recording());
  tap_hands_free();
  await_status("inserted");
  EXPECT_EQ(editor_text(), "hello");
}

TEST_F(Dictating, EscapeDiscardsEverything) {
  launch_with();
  // The connection does not open, so Escape arrives while the dictation is still connecting. This
  // is why "listening" is missing from the trail.
  network.usual_script.opens = false;
  press(kRightAlt);
  speak("hello");
  EXPECT_TRUE(keyboard.tap(kEscape));
  release(kRightAlt);

  EXPECT_THAT(event_trail(), ElementsAre("connecting", "idle"));
  EXPECT_FALSE(is_recording());
  EXPECT_EQ(recording_count(), 0u);
  EXPECT_THAT(sound_player.played(), ElementsAre(start_sound(), cancel_chime()));
  // Escape is taken only while there is a dictation to cancel. Afterwards it belongs to the other
  // programs again.
  EXPECT_FALSE(keyboard.tap(kEscape));
}

TEST_F(Dictating, KeysTakeEffectInOrderHoweverSlowTheMicrophoneIs) {
  launch_with();
  // Blocks the first opening of the microphone while five more key events pile up behind it. Once
  // it is let go, they must be worked off one by one.
  microphone.opening.hold();
  keyboard.tap(kRightAlt);
  keyboard.tap(kRightAlt);
  keyboard.press(kRightAlt);
  ASSERT_TRUE(poll_until([&] { return microphone.opening.has_waiting_caller(); }));
  microphone.opening.release();
  runtime.settle();

  // Two taps and one press make three starts. None may be dropped or merged, and the last one
  // stays active because its key is still down.
  EXPECT_EQ(microphone.opening.count(), 3);
  EXPECT_EQ(hud()["status"], "listening");
  release(kRightAlt);
  EXPECT_FALSE(is_recording());
  EXPECT_EQ(hud()["message"], "Too short");
  EXPECT_EQ(recording_count(), 0u);
}

TEST_F(Dictating, ARefusedStartLeavesTheRunningDictationToItsKey) {
  launch_with();
  press(kRightAlt);
  // The refused command must not take over the dictation. Otherwise letting go of the key would no
  // longer end it.
  EXPECT_EQ(error_of("start_dictation"), "A dictation session is already active.");
  release(kRightAlt);
  EXPECT_FALSE(is_recording());
  EXPECT_EQ(error_of("stop_dictation"), "No active dictation session.");

  call("start_dictation");
  // The other way round, a dictation started by command does not end when the push-to-talk key is
  // tapped.
  keyboard.tap(kRightAlt);
  runtime.settle();
  EXPECT_TRUE(is_recording());
}

TEST_F(Dictating, SilenceIsReportedAndKeptUnlessItWasASlip) {
  launch_with();
  struct Case {
    std::size_t milliseconds;
    const char* message;
    // A running total, since the vault is not emptied between the cases. It stays 0 after 180 ms,
    // which counts as a slip, and grows with 240 ms although the message is the same. From 250 ms
    // on the recording is long enough to be told "No speech".
    std::size_t recordings_so_far;
  };
  for (const Case& given :
       {Case{180, "Too short", 0}, {240, "Too short", 1}, {250, "No speech", 2}}) {
    press(kRightAlt);
    const std::vector<float> silence(given.milliseconds * kSampleRateHz / 1000);
    microphone.feed(std::as_bytes(std::span(silence)));
    release(kRightAlt);
    await_status("error");
    EXPECT_EQ(hud()["message"], given.message);
    EXPECT_EQ(recording_count(), given.recordings_so_far);
    // Besides checking the time, this brings the pill back to idle before the next case starts.
    expect_hold_of(1600ms);
  }
  EXPECT_EQ(newest_entry()["insertionStatus"], "Empty");
  EXPECT_THAT(synthetic_input.sent(), IsEmpty());
}

TEST_F(Dictating, AFailedStartShowsWhyAndLeavesTheKeysReady) {
  launch_with({{"keepIdlePillDocked", false}});
  microphone.set_devices({});
  tap_hands_free();
  EXPECT_EQ(hud()["message"], "No microphone input device found on this system.");
  // The pill is normally hidden when idle in this setup, but an error must show it.
  EXPECT_TRUE(pill().state().visible);
  EXPECT_EQ(recording_count(), 0u);
  expect_hold_of(2800ms);

  microphone.set_devices({"Headset"});
  dictate("hello");
  EXPECT_EQ(editor_text(), "hello");

  call("clear_api_key", {{"slot", 1}});
  EXPECT_THAT(error_of("start_dictation"), StartsWith("No Gemini API keys are configured."));
  EXPECT_FALSE(is_recording());
}

// "No speech" is for a service that listened and heard nothing; the user is not blamed for the
// rest.
TEST_F(Dictating, WithoutTextThePillSaysWhatHappened) {
  launch_with();
  struct Case {
    const char* told;
    SocketScript script;
    // Set for a connection that breaks after the words were spoken. Cases that leave it out get an
    // empty optional, and their script alone decides what happens.
    std::optional<std::string> lost_with;
  };
  const Case cases[]{
      {"WebSocket connection error: Host not found", {.refusal = "Host not found"}},
      {"Rate limit exceeded (HTTP/WS 429): HTTP 429", {.refusal = "HTTP 429"}},
      {"WebSocket error: Network is unreachable", kScriptedByHand, "Network is unreachable"},
      {"No speech", {.hears = false}},
  };
  int keys = 0;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.told);
    // A fresh key each time, since one that failed rests.
    call("set_api_key", {{"slot", 1}, {"key", fmt::format("{}{}", kApiKey, ++keys)}});
    // Set as the usual script and not as a single entry, so that any further connection of the
    // same dictation meets the same service.
    network.usual_script = test.script;
    press(kRightAlt);
    speak("hello world");
    if (test.lost_with) network.last_socket().fail(*test.lost_with);
    release(kRightAlt);
    await_status("error");
    EXPECT_EQ(hud()["message"], test.told);
    EXPECT_EQ(newest_entry()["transcript"], "");
    // The view makes this a comparison of text, where two char pointers would compare addresses. A
    // failure stays on the pill for 2800 ms, longer than the 1600 ms for plain silence.
    expect_hold_of(std::string_view(test.told) == "No speech" ? 1600ms : 2800ms);
  }
  // Every case leaves a recording, also those in which the service was not reached, so the speech
  // is not lost with the text.
  EXPECT_EQ(recording_count(), std::size(cases));
}

TEST_F(Dictating, ABlockedPasteLeavesTheTextOnTheClipboard) {
  launch_with();
  synthetic_input.sending.fail_with("blocked");
  dictate("hello");
  EXPECT_EQ(hud()["status"], "copied_fallback");
  EXPECT_EQ(hud()["message"], "Copied");
  // The user's earlier clipboard is not put back here, because the text would then be nowhere
  // within reach.
  EXPECT_EQ(clipboard.text(), "hello");
  EXPECT_EQ(newest_entry()["insertionStatus"], "CopiedFallback");
  expect_hold_of(1400ms);
}

TEST_F(Dictating, TextThatGoesNowhereIsAnErrorAndStaysInTheVault) {
  launch_with();
  // Relies on the clipboard fake having been told how to fail beforehand. The words differ between
  // the two calls, so the newest entry cannot be mistaken for the previous one.
  const auto expect_failure = [&](const char* words, const char* message) {
    dictate(words);
    EXPECT_EQ(hud()["status"], "error");
    EXPECT_EQ(hud()["message"], message);
    EXPECT_EQ(newest_entry()["transcript"], words);
    EXPECT_EQ(newest_entry()["insertionStatus"], "Failed");
    expect_hold_of(2800ms);
  };
  clipboard.writing.fail_with("busy");
  expect_failure("hello", "Failed to write transcript to clipboard: busy");
  // An exception takes another path than a returned error, hence the other message, but it must
  // end in the same state.
  clipboard.writing.throw_with("broken");
  expect_failure("world", "Injector task failed: broken");
}

TEST_F(Dictating, TheStudioKeepsItsDictationsForTheTestPad) {
  launch_with();
  const WindowId own_window = foreground.open({.title = "VENDARO", .exe_name = "vendaro.exe"});
  const auto dictate_by_command = [&](const Json& arguments) {
    call("start_dictation", arguments);
    speak("hello");
    return call("stop_dictation");
  };

  // With the program's own window in front and no mode given, the text is kept for the test pad.
  // An explicit false, further down, overrides that and pastes into the same window.
  const Json result = dictate_by_command(Json::object());
  EXPECT_EQ(result["transcript"], "hello");
  EXPECT_EQ(result["insertionStatus"], "TestPad");
  EXPECT_EQ(result["targetApp"], nullptr);
  EXPECT_EQ(hud()["isTestPad"], true);
  EXPECT_EQ(dictate_by_command({{"testPadMode", false}})["insertionStatus"], "Inserted");
  EXPECT_EQ(foreground.text_of(own_window), "hello");

  foreground.focus(editor);
  // Now a foreign window is in front, yet a source text makes this a voice edit, whose result goes
  // back to the studio. The draft travels in the very first frame, so the service knows it before
  // any audio.
  EXPECT_EQ(dictate_by_command({{"sourceText", "A draft"}})["insertionStatus"], "TestPad");
  EXPECT_EQ(hud()["isVoiceEdit"], true);
  EXPECT_THAT(network.last_socket().frames()[0], testing::HasSubstr("A draft"));
  EXPECT_EQ(editor_text(), "");
}

TEST_F(Dictating, ASampleStateInBetweenDoesNotColourTheOutcome) {
  launch_with();
  call("start_dictation", {{"testPadMode", true}});
  speak("hello");
  // Overwrites what the pill shows in the middle of a dictation. The outcome must take mode and
  // test pad flag from the dictation itself.
  call("simulate_hud_state", {{"status", "listening"}, {"mode", "VERBATIM"}});
  call("stop_dictation");
  EXPECT_EQ(hud()["isTestPad"], true);
  EXPECT_EQ(hud()["mode"], "SMART");
}

TEST_F(Dictating, ADroppedConnectionShowsOnThePillAndLosesNoWord) {
  launch_with();
  // A second key gives the dictation somewhere to go when the first connection closes.
  call("set_api_key", {{"slot", 2}, {"key", "the-second-key"}});
  press(kRightAlt);
  speak("hello");
  network.last_socket().close();
  speak("world");
  EXPECT_EQ(hud()["message"], "Recovered");
  release(kRightAlt);
  await_status("inserted");

  EXPECT_EQ(editor_text(), "hello world");
  EXPECT_THAT(event_trail(), testing::Contains("recovering"));
  // The slots of the switch are still there after the insertion, so the pill can tell of the
  // recovery until the end.
  EXPECT_EQ(hud()["fromSlot"], 1);
  EXPECT_EQ(hud()["toSlot"], 2);
  EXPECT_EQ(newest_entry()["sessionRecovered"], true);
}

TEST_F(Dictating, AnOlderStopLeavesANewerDictationAlone) {
  launch_with();
  // Only the first connection waits for its answer by hand. That keeps the first stop unfinished
  // while the second dictation begins.
  network.scripts = {kScriptedByHand};
  press(kRightAlt);
  speak("hello");
  release(kRightAlt);
  press(kRightAlt);
  network.socket(0).say_final("the older one", true);
  // Far longer than the time an "inserted" status stays. If the older stop touched the pill, it
  // would show "idle" by now.
  runtime.advance(5s);

  EXPECT_EQ(editor_text(), "the older one");
  EXPECT_EQ(newest_entry()["transcript"], "the older one");
  EXPECT_EQ(hud()["status"], "listening");
  EXPECT_EQ(tray_item(), "Stop Dictation");
  // Taking Escape shows that the newer dictation is still the active one and can be cancelled.
  EXPECT_TRUE(keyboard.tap(kEscape));
}

TEST_F(Dictating, TheTrayLetsGoOfADictationAsSoonAsItStops) {
  launch_with();
  network.usual_script = kScriptedByHand;
  const auto idle_icon = tray().appearance().icon.pixels;
  press(kRightAlt);
  speak("hello");
  EXPECT_NE(tray().appearance().icon.pixels, idle_icon);
  release(kRightAlt);

  // The service has not answered yet. The tray already offers a new start although the pill is
  // still working on the old text.
  EXPECT_EQ(hud()["status"], "processing");
  EXPECT_EQ(tray_item(), "Start Dictation");
  EXPECT_EQ(tray().appearance().icon.pixels, idle_icon);
  network.last_socket().say_final("hello", true);
  await_status("inserted");
  EXPECT_EQ(editor_text(), "hello");
}

TEST_F(Dictating, TheTextDoesNotWaitForItsIcon) {
  launch_with();
  // Reading the icon now blocks until it is let go. The editor must have the text before that, so
  // the paste cannot depend on the icon.
  foreground.reading_icon.hold();
  keyboard.press(kRightAlt);
  ASSERT_TRUE(poll_until([&] { return foreground.reading_icon.has_waiting_caller(); }));
  const auto samples = spoken_samples("hello", kSampleRateHz);
  microphone.feed(std::as_bytes(std::span(samples)));
  keyboard.release(kRightAlt);
  EXPECT_TRUE(poll_until([&] { return editor_text() == "hello"; }));
  // Lets the blocked call return, so that nothing is left waiting when the test ends.
  foreground.reading_icon.release();
}

struct TypingLive : Dictating {
  // Returns with right Alt still held and the service silent. The test then decides which interim
  // texts arrive, and ends the dictation itself.
  void begin(const char* mode) {
    launch_with({{"liveTypingMode", mode}});
    network.usual_script = kScriptedByHand;
    press(kRightAlt);
    speak("hello");
  }

  std::string after_interim(std::string_view text) {
    network.last_socket().say_interim(text);
    // Lets the program handle the interim before the editor is read. Without it the text could be
    // that of the step before.
    runtime.settle();
    return editor_text();
  }

  void end_with(std::string_view text) {
    // The key goes up before the final is said, so the answer reaches a dictation that is already
    // stopping.
    release(kRightAlt);
    network.last_socket().say_final(text, true);
    await_status("inserted");
  }
};

TEST_F(TypingLive, TypesWordsOnceTheyAreStableAndCorrectsThemWhenCommitted) {
  begin("live_smart");
  EXPECT_EQ(after_interim("good mor"), "");
  // A word is typed once two interims in a row agree on it, and the last word of the earlier one
  // does not count, as it may be unfinished. "good mor" and "good morning all" therefore give
  // "good".
  EXPECT_EQ(after_interim("good morning all"), "good");
  // The service has changed its mind about the first word. What was typed stays for now and
  // nothing is added after it, as the new words no longer continue it.
  EXPECT_EQ(after_interim("could morning all of"), "good");
  EXPECT_EQ(after_interim("could morning all of us"), "good");
  // The final replaces the typed "good" by "Good morning." The interims after it are compared
  // afresh, so "how are you" has to come twice before "how are" is typed.
  network.last_socket().say_final("Good morning.");
  EXPECT_EQ(after_interim("how are you"), "Good morning.");
  EXPECT_EQ(after_interim("how are you"), "Good morning. how are");
  end_with("Good morning. How are you?");

  EXPECT_EQ(editor_text(), "Good morning. How are you?");
  // Words and corrections are typed as keys, so the user's clipboard is not touched.
  EXPECT_EQ(clipboard.writing.count(), 0);
}

TEST_F(TypingLive, TheDirectModeSettlesForTheInterimText) {
  begin("live_direct");
  after_interim("one two");
  after_interim("one two three");
  release(kRightAlt);
  // No final is ever said here. In this mode the latest interim, including its unsettled last
  // word, is accepted shortly after the key goes up.
  runtime.advance(200ms);
  EXPECT_EQ(editor_text(), "one two three");
}

TEST_F(TypingLive, NeverTypesIntoAnotherWindowButInsertsThereAtTheEnd) {
  begin("live_smart");
  // The focus moves before anything was typed. Live typing is bound to the window in which the
  // dictation began, while the insertion at the end goes to the one in front.
  const WindowId other = foreground.open({.title = "Other"});
  after_interim("one two");
  after_interim("one two three");
  EXPECT_EQ(foreground.text_of(other), "");
  end_with("One two three.");
  EXPECT_EQ(foreground.text_of(other), "One two three.");
  EXPECT_EQ(editor_text(), "");
}

TEST_F(TypingLive, TheStopWaitsForWordsThatAreBeingTyped) {
  begin("live_smart");
  after_interim("one two");
  // Blocks the typing of "one", the first word to settle. The next interim arrives while that call
  // is still waiting.
  synthetic_input.sending.hold();
  network.last_socket().say_interim("one two three");
  network.last_socket().say_interim("one two three four");
  ASSERT_TRUE(poll_until([&] { return synthetic_input.sending.has_waiting_caller(); }));
  keyboard.release(kRightAlt);
  ASSERT_TRUE(
      poll_until([&] { return network.last_socket().frame_kinds().back() == "audioStreamEnd"; }));
  network.last_socket().say_final("one two three four", true);
  // The session is over once its socket is closed, and typing is still blocked. This is the moment
  // at which an impatient stop would insert the text a second time or in the wrong order.
  ASSERT_TRUE(poll_until([&] { return !network.last_socket().is_open(); }));
  synthetic_input.sending.release();
  await_status("inserted");

  EXPECT_EQ(editor_text(), "one two three four");
  // One call for "one" and one for the rest. The words that settled in between need no call of
  // their own, because the final covers them.
  EXPECT_EQ(synthetic_input.sent().size(), 2u);
}

TEST_F(TypingLive, ASampleStateGivesWayToTheDictationsNextEvent) {
  begin("live_smart");
  call("simulate_hud_state", {{"status", "error"}});
  EXPECT_EQ(hud()["message"], "Simulated error state");
  // The first interim types nothing but is still an event of the dictation. It is enough to clear
  // the sample error and bring back the real target.
  EXPECT_EQ(after_interim("one two"), "");
  EXPECT_EQ(hud()["status"], "listening");
  EXPECT_EQ(hud()["message"], nullptr);
  EXPECT_EQ(hud()["targetApp"], "notes.exe — Notes");
  EXPECT_EQ(after_interim("one two three"), "one");
  end_with("One two three.");
  EXPECT_EQ(editor_text(), "One two three.");
}

TEST(Sounds, AreSoftAndCompleteWavFiles) {
  const TempDir folder;
  const std::pair<std::string_view, WavFormat> sounds[]{
      {start_sound(), {.channels = 2, .sample_rate = 48'000}},
      {stop_sound(), {.channels = 2, .sample_rate = 48'000}},
      {cancel_chime(), {.sample_rate = 44'100}}};
  for (const auto& [wav, format] : sounds) {
    const WavAudio audio = read_wav_pcm(folder.write("sound.wav", wav)).value();
    EXPECT_EQ(audio.format, format);
    // Header and samples together make up the whole file, so nothing is cut off and nothing trails
    // behind. samples is counted in bytes here.
    EXPECT_EQ(audio.samples.size() + kWavHeaderBytes, wav.size());
    // Allows a loudness from -35 to -25 dBFS: a silent file would fail, and so would one near full
    // scale.
    EXPECT_NEAR(pcm16_rms_dbfs(audio.samples), -30, 5);
  }
  EXPECT_EQ(cancel_chime().size(), 5336u);
}

}  // namespace
}  // namespace mirel

/*
 * Calls the wired program's commands as its pages do, with a name and JSON arguments, and checks
 * the answer, the events sent out and the files in the data folder. call() gives a command's value
 * and error_of() its error, while send() returns an id at once, so that a test can act while the
 * command is still running and fetch the outcome with answer_to(). Fakes for the clipboard,
 * network, keyboard and login entry can be told to fail or to wait. Most changes are checked in
 * three places, which must agree: the answer, the stored file and the last event.
 */
#include "core/base/base64.h"
#include "tests/native/app/wired_program.h"
#include "tests/support/captured_log.h"

namespace mirel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

using Commands = WiredProgram;

// Joins the member names with single spaces, in the order in which the object holds them. A
// comparison with the result therefore notices a missing, added or moved member.
std::string keys_of(const Json& object) {
  std::string keys;
  for (const auto& member : object.items()) keys += (keys.empty() ? "" : " ") + member.key();
  return keys;
}

TEST_F(Commands, ABadRequestIsRejectedAndChangesNothing) {
  launch_with();
  // Read after the launch, so that whatever the launch itself writes does not count as a change.
  const std::string keys_before = data.read("keys.json");
  const std::string config_before = data.read("config.json");
  // Some entries hold a finer rule. With two bad arguments the slot is reported first, and a slot
  // out of range is reported even when the key is missing. "rightalt" clashes with the default
  // push-to-talk key although it is spelled in lower case. "42" is valid JSON but no
  // configuration, and a glint's box must be an object with named sides, not an array.
  const struct {
    const char* command;
    const char* arguments;
    const char* error;
  } cases[]{
      {"Save_config", "{}", "Command Save_config not found"},
      {"set_overlay_visible", "{}",
       "invalid args `visible` for command `set_overlay_visible`: command set_overlay_visible "
       "missing required key visible"},
      {"set_api_key", R"({"slot":-1,"key":7})", "invalid args `slot` for command `set_api_key`: "},
      {"start_dictation", R"({"testPadMode":"yes"})", "invalid args `testPadMode` for command"},
      {"set_rotation_strategy", R"({"strategy":"round-robin"})", "invalid args `strategy` for"},
      {"set_api_key", R"({"slot":9,"key":"k"})", "Configuration error: Slot must be 1..=5"},
      {"set_api_key", R"({"slot":9})", "Slot must be 1..=5"},
      {"clear_api_key", R"({"slot":0})", "Configuration error: Slot must be 1..=5"},
      {"test_api_key_slot", R"({"slot":6})", "Invalid slot 6; expected 1..=5"},
      {"save_config", R"({"config":{"theme":"pink"}})", "invalid args `config` for command"},
      {"save_config", R"({"config":{"pushToTalkShortcut":" "}})", "Shortcut cannot be empty"},
      {"save_config", R"({"config":{"toggleShortcut":"rightalt"}})",
       "Push-to-Talk and Hands-Free hotkeys must be different"},
      {"import_portable_config", R"({"json":"42"})", "Invalid portable configuration JSON: "},
      {"simulate_hud_state", R"({"status":" done"})", "Unknown HUD status ' done'"},
      {"get_vault_audio_base64", R"({"id":"x"})", "Audio Vault entry 'x' not found"},
      {"set_overlay_glint", R"({"glint":{"box":[0,0,20,2]}})", "invalid args `glint` for command"},
  };
  for (const auto& given : cases) {
    // Compares beginnings only, since several messages go on with details that the table leaves
    // out.
    EXPECT_THAT(error_of(given.command, Json::parse(given.arguments)), StartsWith(given.error));
  }
  EXPECT_THAT(event_trail(), IsEmpty());
  EXPECT_EQ(data.read("keys.json"), keys_before);
  EXPECT_EQ(data.read("config.json"), config_before);
}

TEST_F(Commands, AnExceptionEndsOnlyItsCommand) {
  launch();
  // This makes the fake throw, where fail_with() would make it return an error. The command must
  // turn the exception into its own error answer, and the next command must work as usual.
  clipboard.writing.throw_with("broken");
  EXPECT_THAT(error_of("copy_to_clipboard", {{"text", "one"}}), Not(IsEmpty()));
  clipboard.writing.succeed();
  EXPECT_EQ(call("copy_to_clipboard", {{"text", "two"}}), nullptr);
  EXPECT_EQ(clipboard.text(), "two");
}

TEST_F(Commands, SavedSettingsTakeEffectEverywhereAndInOrder) {
  launch_with();
  // Sent without waiting for its answer, so the second save follows while the first may still be
  // under way. File, event and answer must all end up with the second one.
  send("save_config", {{"config", {{"theme", "light"}}}});
  const Json applied = call("save_config", {{"config",
                                             {{"pushToTalkShortcut", "F9"},
                                              {"transcriptionMode", "VERBATIM"},
                                              {"launchAtStartup", false},
                                              {"pillPosition", "bottom_right"},
                                              {"customVocabulary", {" a ", "A"}}}}});

  // Entries are trimmed and then compared without regard to case. " a " becomes "a", "A" counts as
  // its duplicate, and the first spelling stays.
  EXPECT_EQ(applied["customVocabulary"], Json({"a"}));
  EXPECT_EQ(stored("config.json"), applied);
  EXPECT_EQ(events("config-updated").back(), applied);
  EXPECT_FALSE(launch_at_login.enabled);
  EXPECT_TRUE(tray().entry("mode_verbatim").checked);
  EXPECT_EQ(hud()["mode"], "VERBATIM");
  EXPECT_EQ(pill().state().position, (Point{1626, 958}));
  // tap() tells whether the program took the key for itself. Right Alt has been replaced by F9, so
  // it must pass through to other programs again.
  EXPECT_FALSE(keyboard.tap(kRightAlt));
  press({KeyKind::Function, 9});
  EXPECT_TRUE(is_recording());

  // Undocking the idle pill during a recording must neither hide the pill nor touch the dictation,
  // because the setting concerns the idle state alone.
  call("save_config", {{"config", {{"keepIdlePillDocked", false}}}});
  EXPECT_EQ(hud()["status"], "listening");
  EXPECT_TRUE(pill().state().visible);
  EXPECT_EQ(tray().entry("dictate_toggle").text, "Stop Dictation");
}

TEST_F(Commands, SettingsThatCannotBeSavedAreNotApplied) {
  launch_with();
  fs::remove(data / "config.json");
  // Puts a folder with a file in it where the configuration belongs, so that writing the file must
  // fail. The settings in memory then have to stay as they were.
  data.write("config.json/in-the-way", "");
  EXPECT_THAT(error_of("save_config", {{"config", {{"theme", "dark"}}}}),
              StartsWith("Failed to save config: I/O error: "));
  EXPECT_EQ(call("get_app_snapshot")["config"]["theme"], "system");
}

TEST_F(Commands, ALoginEntryThatCannotBeChangedIsOnlyLogged) {
  // Set up before the launch, so the check below also shows that the launch logged nothing.
  CapturedLog log;
  launch_with();
  launch_at_login.changing.fail_with("denied");
  call("save_config", {{"config", {{"launchAtStartup", false}}}});
  EXPECT_THAT(log.messages(), ElementsAre("Could not disable OS autostart: denied"));
}

TEST_F(Commands, AnExportImportsBack) {
  launch_with({{"theme", "dark"}});
  const Json exported = call("export_portable_config");
  // Saves other settings in between. Without this step the import would have nothing to bring
  // back.
  call("save_config", {{"config", Json::object()}});
  EXPECT_EQ(call("import_portable_config", {{"json", exported}})["theme"], "dark");
  EXPECT_EQ(stored("config.json")["theme"], "dark");
}

TEST_F(Commands, KeyChangesAreStoredAndAnnounced) {
  launch_with();
  // A blank key means that the stored one is to be kept, so label and switch can be changed
  // without knowing it. The label is trimmed, and a disabled key is not counted as configured.
  const Json pool =
      call("set_api_key", {{"slot", 1}, {"key", " "}, {"label", " Work "}, {"enabled", false}});
  EXPECT_EQ(pool["slots"][0]["label"], "Work");
  EXPECT_EQ(pool["configuredCount"], 0);
  EXPECT_THAT(events("keys-updated"), ElementsAre(pool));
  EXPECT_EQ(stored("keys.json")["slots"][0]["key"], kApiKey);

  call("set_rotation_strategy", {{"strategy", "round_robin"}});
  call("clear_api_key", {{"slot", 1}});
  EXPECT_EQ(stored("keys.json")["strategy"], "round_robin");
  EXPECT_EQ(stored("keys.json")["slots"][0]["key"], "");

  forget_events();
  // With no key left there is nothing to test, so the answer is an empty list and no event goes
  // out. Asking for one empty slot, as below, does give a verdict and an event.
  EXPECT_EQ(call("test_all_api_keys"), Json::array());
  EXPECT_THAT(event_trail(), IsEmpty());
  EXPECT_EQ(call("test_api_key_slot", {{"slot", 1}})["message"], "API key is empty.");
  EXPECT_EQ(events("keys-updated").at(0)["slots"][0]["health"], "untested");
}

TEST_F(Commands, AllKeysAreTestedAtOnceAndBookedByTheirSlots) {
  launch_with();
  call("set_api_key", {{"slot", 3}, {"key", "a-refused-key"}, {"enabled", false}});
  // The empty entry leaves the first request waiting for answer_waiting_request(), while the
  // second is refused at once. The key in slot 3 is disabled but is tested all the same.
  network.answers = {std::nullopt, HttpResponse{403, "no"}};
  const int id = send("test_all_api_keys");
  runtime.advance(120ms);
  // Both requests are out although the first is still unanswered, so the keys are not tested one
  // after the other.
  EXPECT_EQ(network.requests().size(), 2u);
  network.answer_waiting_request(HttpResponse{200});

  const Json results = answer_to(id)["value"];
  // Results follow the slots, not the order of the answers: the refusal came first but stands
  // second. It belongs to slot 3, which is index 2 in the stored file.
  EXPECT_EQ(results[0]["message"], "Verified (120 ms RTT)");
  EXPECT_EQ(results[1]["message"], "HTTP 403: no");
  EXPECT_EQ(stored("keys.json")["slots"][0]["health"], "healthy");
  EXPECT_EQ(stored("keys.json")["slots"][2]["health"], "invalid");
  // Only the successful test counts. Averaging in the refusal, which came after 0 ms, would give
  // 60.
  EXPECT_EQ(call("get_app_snapshot")["avgRttMs"], 120);
}

TEST_F(Commands, AVerdictOnAReplacedKeyIsNotBooked) {
  launch_with();
  network.answers = {std::nullopt};
  const int id = send("test_api_key_slot", {{"slot", 1}});
  // The key is replaced while the request for the old one is still waiting. The caller gets the
  // verdict it asked for, but booking it would mark the new key invalid without a test.
  call("set_api_key", {{"slot", 1}, {"key", "its-replacement"}});
  network.answer_waiting_request(HttpResponse{403});
  EXPECT_EQ(answer_to(id)["value"]["failureKind"], "invalid_auth");
  EXPECT_EQ(events("keys-updated").back()["slots"][0]["health"], "untested");
}

TEST_F(Commands, ARecordingIsListedPlayedAndDeleted) {
  launch_with();
  dictate("hello");
  const Json entry = call("list_vault_entries").at(0);
  const Json which{{"id", entry["id"]}};
  const std::string wav = "vault/recordings/" + entry["wavFilename"].get<std::string>();
  EXPECT_EQ(call("get_vault_audio_base64", which), encode_base64(data.read(wav)));
  fs::remove(data / wav);
  EXPECT_THAT(error_of("get_vault_audio_base64", which), StartsWith("Failed to read WAV file "));

  forget_events();
  // The entry can be deleted although its WAV file has already gone. The second call finds nothing
  // and returns false, and it sends no event, so there is exactly one.
  EXPECT_EQ(call("delete_vault_entry", which), true);
  EXPECT_EQ(call("delete_vault_entry", which), false);
  EXPECT_THAT(events("vault-updated"), ElementsAre(Json::array()));
}

TEST_F(Commands, ADamagedVaultIsReportedAndLeftAloneWhileDictationGoesOn) {
  // Written before the launch, so the program starts with a vault it cannot parse. A dictation
  // would normally add an entry, but here it must paste its text and leave the file exactly as it
  // is.
  data.write("vault/vault.json", "{");
  launch_with();
  dictate("hello");
  EXPECT_EQ(editor_text(), "hello");
  EXPECT_THAT(error_of("get_app_snapshot"), StartsWith("Failed to read Audio Vault: JSON error: "));
  EXPECT_EQ(data.read("vault/vault.json"), "{");
}

TEST_F(Commands, TheSnapshotHasAllThatThePagesRead) {
  launch_with();
  // The login entry cannot be read, yet the snapshot must still be built and give a value for
  // autostartEnabled.
  launch_at_login.reading.fail_with("unknown");
  const Json snapshot = call("get_app_snapshot");
  EXPECT_EQ(keys_of(snapshot),
            "config keyPool keys rotationStrategy vault microphones hud hudState hydrogenStatus "
            "trayActive autostartEnabled dataDir modelId avgRttMs");
  // Compares the text of the object, so the order of the members matters, and so does the
  // difference between null, an empty string and an absent member.
  EXPECT_EQ(snapshot["hud"].dump(),
            R"({"status":"idle","mode":"SMART","vadMode":"auto","interimText":"","finalText":"",)"
            R"("detectedLanguage":null,"targetApp":null,"apiKeySlot":null,"activeSlot":null,)"
            R"("fromSlot":null,"toSlot":null,"message":null,"startedAtMs":null,"elapsedMs":0,)"
            R"("isTestPad":false,"isVoiceEdit":false,"sessionRecovered":false})");
  EXPECT_EQ(snapshot["keys"], snapshot["keyPool"]["slots"]);
  EXPECT_EQ(snapshot["microphones"], call("list_microphones"));
  EXPECT_EQ(snapshot["autostartEnabled"], true);
  EXPECT_EQ(snapshot["dataDir"], path_to_utf8(data.path()));
  // No key has been tested yet, so there is no average and the member is null, not 0.
  EXPECT_EQ(snapshot["avgRttMs"], nullptr);
}

TEST_F(Commands, ASampleStateFillsItsGapsAndOutlastsAnEarlierHold) {
  launch_with({{"keepIdlePillDocked", false}});
  dictate("hello");
  const Json recovering = call("simulate_hud_state", {{"status", "recovering"}, {"toSlot", 4}});
  // The sample supplies slot 2 itself, whereas the slot that the caller gave stays 4.
  EXPECT_EQ(recovering["apiKeySlot"], 2);
  EXPECT_EQ(recovering["toSlot"], 4);
  EXPECT_EQ(recovering["message"], "Reconnecting");
  // The dictation above left the pill in a timed state that returns to idle. Ten seconds are far
  // longer than that hold, whose timer must not end the sample state.
  runtime.advance(10s);
  EXPECT_EQ(hud(), recovering);
  EXPECT_TRUE(pill().state().visible);

  forget_events();
  call("simulate_hud_state", {{"status", "listening"}, {"interimText", ""}});
  // An empty text that the caller gives is a value and not a gap, so no sample text takes its
  // place.
  EXPECT_EQ(hud()["interimText"], "");
  EXPECT_NEAR(events("audio-levels").at(0)["bars"][0].get<float>(), 0.287, 1e-6);
  // The name is trimmed, and case and the hyphen are forgiven, so this is the same state as
  // "copied_fallback".
  EXPECT_EQ(call("simulate_hud_state", {{"status", " Copied-Fallback "}})["message"], "Copied");
  call("simulate_hud_state", {{"status", "idle"}});
  EXPECT_FALSE(pill().state().visible);
}

TEST_F(Commands, ThePagesSteerTheWindowsAndTheHotkeys) {
  launch_with();
  call("hide_overlay_window");
  EXPECT_FALSE(pill().state().visible);
  call("set_overlay_visible", {{"visible", true}});
  EXPECT_TRUE(pill().state().visible);
  call("set_overlay_hit_rect", {{"x", 1}, {"y", 2.5}, {"width", 60}, {"height", 20}});
  EXPECT_EQ(pill().state().drawn_area, (LogicalRect{1, 2.5, 60, 20}));
  const Json glint{{"box", {{"x", 130}, {"y", 33}, {"width", 20}, {"height", 2}}},
                   {"colours", {{{"red", 1}, {"green", 1}, {"blue", 1}, {"alpha", 0.56}}}},
                   {"looks", {{{"opacity", 0.55}, {"stretch", 0.92}, {"seconds", 0.75}}}},
                   {"startSeconds", 0.2}};
  EXPECT_EQ(call("set_overlay_glint", {{"glint", glint}}), true);
  EXPECT_EQ(pill().state().glint,
            (Glint{{130, 33, 20, 2}, {{1, 1, 1, 0.56}}, {{0.55, 0.92, 0.75}}, 0.2}));
  // null takes the glint away, which differs from sending a malformed one: that is rejected.
  call("set_overlay_glint", {{"glint", nullptr}});
  EXPECT_EQ(pill().state().glint, std::nullopt);
  // Closing the studio merely hides it, which is why the command can bring the same window back.
  studio().request_close();
  EXPECT_FALSE(studio().state().visible);
  call("show_studio_window");
  EXPECT_TRUE(studio().state().focused);

  call("set_hotkeys_suspended", {{"suspended", true}});
  // Suspending reaches the keys alone. They pass through to other programs, while the commands
  // below still start and cancel a dictation.
  EXPECT_FALSE(keyboard.tap(kRightAlt));
  call("toggle_dictation");
  EXPECT_TRUE(is_recording());
  call("cancel_dictation");
  EXPECT_FALSE(is_recording());
}

}  // namespace
}  // namespace mirel

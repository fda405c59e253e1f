/*
 * Starts and quits the whole program, or just loads its stored state, over a data directory
 * prepared by the test. The start-up tests check what is written, upgraded, refused or pruned on
 * disk, and what becomes visible. The tray tests drive the program by menu entries alone. The last
 * group quits while a dictation is waiting for its text and checks that the exit is held back for
 * a limited time, that nothing new begins and that the recording is not lost.
 */
#include "state/stored_state.h"
#include "tests/native/app/wired_program.h"
#include "tests/support/captured_log.h"

namespace mirel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

using StartUp = WiredProgram;
using TrayMenu = WiredProgram;

TEST_F(StartUp, TheFirstRunStoresItsSettingsAndRegistersForLogin) {
  launch();
  EXPECT_EQ(stored("config.json")["schemaVersion"], 5);
  EXPECT_FALSE(path_exists(data / "keys.json"));
  EXPECT_TRUE(launch_at_login.enabled);
  EXPECT_TRUE(studio().state().visible);
  EXPECT_TRUE(pill().state().visible);
}

TEST_F(StartUp, AStartAtLoginStaysOutOfSightAndRewritesNothing) {
  // The settings already carry the current schema version, so the file must come back byte for
  // byte. The pill is hidden because of the second setting, the studio because of the start at
  // login.
  const std::string settings = R"({"schemaVersion":5,"keepIdlePillDocked":false})";
  data.write("config.json", settings);
  launch(true);
  EXPECT_EQ(data.read("config.json"), settings);
  EXPECT_FALSE(launch_at_login.enabled);
  EXPECT_FALSE(studio().state().visible);
  EXPECT_FALSE(pill().state().visible);
}

TEST_F(StartUp, OlderFilesAreBroughtUpToDate) {
  // Version 3 keeps the stored key strategy. Version 2, or a file without a version, has it set to
  // "priority", even though the key file says "healthiest" in each case.
  const std::pair<const char*, const char*> cases[]{{R"({"schemaVersion":3})", "healthiest"},
                                                    {R"({"schemaVersion":2})", "priority"},
                                                    {"{}", "priority"}};
  for (const auto& [settings, strategy] : cases) {
    data.write("config.json", settings);
    data.write("keys.json", R"({"strategy":"healthiest","roundRobinCursor":0,"slots":[]})");
    ASSERT_TRUE(load_stored_state(data.path(), runtime.utc_now()));
    EXPECT_EQ(stored("config.json")["schemaVersion"], 5) << settings;
    EXPECT_EQ(stored("keys.json")["strategy"], strategy) << settings;
  }
}

TEST_F(StartUp, DamagedFilesStopItAndStayAsTheyAre) {
  const std::pair<const char*, const char*> cases[]{
      {"keys.json", "Failed to load API key pool: JSON error: "},
      {"config.json", "Failed to load config: JSON error: "}};
  // In the second round both files are damaged and the error names config.json, so the settings
  // are read before the keys.
  for (const auto& [file, error] : cases) {
    data.write(file, "{ damaged");
    EXPECT_THAT(load_stored_state(data.path(), runtime.utc_now()).error(), StartsWith(error));
    EXPECT_EQ(data.read(file), "{ damaged");
  }
  // The path leads through a regular file, so the directory cannot be created.
  EXPECT_THAT(load_stored_state(data / "config.json/inside", runtime.utc_now()).error(),
              StartsWith("Failed to create data directory "));
}

TEST_F(StartUp, PrunesRecordingsThatAreTooOld) {
  launch_with({{"audioVaultRetentionDays", 7}});
  dictate("hello");
  // Loading the state with a later time stands for a later start: with seven days of retention the
  // recording survives day 6 and is gone on day 8.
  ASSERT_TRUE(load_stored_state(data.path(), runtime.utc_now() + 6 * 24h));
  EXPECT_EQ(recording_count(), 1u);
  ASSERT_TRUE(load_stored_state(data.path(), runtime.utc_now() + 8 * 24h));
  EXPECT_EQ(recording_count(), 0u);
}

TEST_F(StartUp, GoesOnWithoutATrayAndWithoutHotkeys) {
  // Has to exist before the launch, because both warnings are logged during it.
  CapturedLog log;
  window_system.creating_tray_icon.fail_with("no tray");
  launch_with({{"toggleShortcut", "Nonsense"}});
  EXPECT_THAT(log.messages(),
              ElementsAre("System tray unavailable in current session: no tray",
                          "Global shortcut setup warning: Unrecognized key token 'Nonsense'"));
  EXPECT_EQ(call("get_app_snapshot")["trayActive"], false);
  call("start_dictation");
  speak("hello");
  EXPECT_EQ(call("stop_dictation")["insertionStatus"], "Inserted");
}

TEST_F(TrayMenu, DictatesAndChangesTheSettings) {
  launch_with();
  const auto choose = [&](std::string_view id) {
    tray().choose(id);
    runtime.settle();
  };
  // Compared by pixels: the icon has to change while dictating and return to exactly this one
  // afterwards.
  const auto idle_icon = tray().appearance().icon.pixels;
  choose("dictate_toggle");
  EXPECT_NE(tray().appearance().icon.pixels, idle_icon);
  speak("hello");
  choose("dictate_toggle");
  await_status("inserted");
  EXPECT_EQ(editor_text(), "hello");
  EXPECT_EQ(tray().appearance().icon.pixels, idle_icon);

  choose("mode_verbatim");
  // Launching at login is on by default, so one toggle turns it off.
  choose("autostart_toggle");
  EXPECT_EQ(stored("config.json")["transcriptionMode"], "VERBATIM");
  EXPECT_EQ(stored("config.json")["launchAtStartup"], false);
  EXPECT_FALSE(tray().entry("mode_smart").checked);
  EXPECT_FALSE(tray().entry("autostart_toggle").checked);

  studio().request_close();
  tray().left_click();
  EXPECT_TRUE(studio().state().visible);
}

TEST_F(TrayMenu, QuitDiscardsTheRunningDictationAndDoesNotWaitForTheService) {
  launch_with();
  // The connection never opens and the key is still held, so waiting for the service would block
  // the exit. Quitting here drops the words, unlike quitting after the key is released.
  network.usual_script.opens = false;
  press(kRightAlt);
  speak("hello");
  tray().choose("quit");
  runtime.settle();
  EXPECT_TRUE(window_system.was_asked_to_exit());
  EXPECT_FALSE(is_recording());
  EXPECT_EQ(recording_count(), 0u);
  EXPECT_THAT(events("vault-updated"), IsEmpty());
}

struct QuittingWhileFinishing : WiredProgram {
  void dictate_and_quit(std::string_view words) {
    launch_with();
    network.usual_script = kScriptedByHand;
    press(kRightAlt);
    speak(words);
    // Releasing the key before quitting is what makes the dictation a finished one that waits for
    // its text. With the service silent, the program must not have exited yet; the tests below
    // build on that.
    release(kRightAlt);
    tray().choose("quit");
    runtime.poll();
    EXPECT_FALSE(window_system.was_asked_to_exit());
  }

  // Time is measured on the fake clock, from this call and not from the moment of quitting.
  void expect_exit_within(Duration limit) {
    const Instant asked_at = runtime.now();
    EXPECT_TRUE(runtime.advance_until([&] { return window_system.was_asked_to_exit(); }));
    EXPECT_LE(runtime.now() - asked_at, limit);
  }

  Json entries() { return stored("vault/vault.json")["entries"]; }
};

TEST_F(QuittingWhileFinishing, ATextThatArrivesInTimeIsInsertedAndKept) {
  dictate_and_quit("hello");
  network.last_socket().say_final("hello", true);
  expect_exit_within(1s);
  EXPECT_EQ(editor_text(), "hello");
  EXPECT_EQ(entries()[0]["transcript"], "hello");
}

// Whatever would start now would still be listening when the program ends, and its words be lost.
TEST_F(QuittingWhileFinishing, NothingNewStarts) {
  dictate_and_quit("hello");
  // Held on to so that the text below reaches the first dictation's socket, whatever is tried in
  // between.
  FakeSocket& finishing = network.last_socket();
  press(kRightAlt);
  speak("world");
  EXPECT_FALSE(is_recording());
  release(kRightAlt);
  tray().choose("dictate_toggle");
  runtime.poll();
  EXPECT_FALSE(is_recording());
  // The two commands are turned down differently: starting answers with an error, toggling with a
  // null value.
  const int pill_click = send("toggle_dictation");
  const int start_command = send("start_dictation");
  runtime.poll();
  EXPECT_FALSE(is_recording());
  finishing.say_final("hello", true);
  expect_exit_within(1s);
  EXPECT_FALSE(is_recording());
  EXPECT_EQ(answer_to(start_command)["error"], "Vendaro is quitting.");
  EXPECT_EQ(answer_to(pill_click)["value"], nullptr);
  EXPECT_EQ(entries().size(), 1u);
  EXPECT_EQ(recording_count(), 1u);
}

TEST_F(QuittingWhileFinishing, WithoutItsTextTheRecordingIsKeptToBeTranscribedAgain) {
  dictate_and_quit("hello world");
  // Interim words are not enough: after at most 1.5 seconds the program exits, inserts nothing and
  // stores an entry with an empty transcript, its duration and its recording.
  network.last_socket().say_interim("hello");
  expect_exit_within(1500ms);
  EXPECT_EQ(editor_text(), "");
  ASSERT_EQ(entries().size(), 1u);
  EXPECT_EQ(entries()[0]["transcript"], "");
  EXPECT_EQ(entries()[0]["durationMs"], 600);
  EXPECT_EQ(recording_count(), 1u);
  EXPECT_THAT(events("vault-updated"), Not(IsEmpty()));
}

}  // namespace
}  // namespace mirel

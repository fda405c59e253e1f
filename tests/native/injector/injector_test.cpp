/*
 * Runs an Injector on a fake desktop and checks what a paste or a typing job leaves in the
 * editor's text, in the key batches sent and on the clipboard. A paste writes its text to the
 * clipboard, sends the chord and returns, while the restore of the earlier content waits on the
 * injected clock in the background. Tests that must act in between hold that clock, then release
 * it and let the pending restore finish before they read the clipboard. The last tests cover the
 * jobs that type straight into one given window.
 */
#include "injector/injector.h"

#include <future>

#include <gmock/gmock.h>

#include "tests/support/desktop/fake_clock.h"
#include "tests/support/desktop/fake_desktop.h"
#include "tests/support/manual_runtime.h"

namespace mirel {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;
using enum VirtualKey;
using Events = std::vector<InputEvent>;

constexpr auto down = InputEvent::down;
constexpr auto up = InputEvent::up;
constexpr auto typed = InputEvent::typed;

// The FakeDesktop base is built before the members, so `foreground` exists when `editor` opens its
// window in it. The injector is declared last and so destroyed first, while the clock it was given
// still exists.
class InjectorTest : public testing::Test, public FakeDesktop {
 protected:
  InjectorTest() { clipboard.copy("mine"); }
  // Runs before the members are destroyed, so a test that ends with the clock held does not leave
  // a restore asleep while the injector is being destroyed.
  ~InjectorTest() override { clock.sleeping.release(); }

  InsertionOutcome insert(std::string_view text, std::optional<TargetApp> captured = {}) {
    return injector->insert_text(text, config, captured);
  }

  // The restore stays pending until `finish_restore`.
  void paste_and_hold_restore(std::string_view text) {
    // The hold comes before the paste, or the restore could be over before the test looks. It
    // would also stop a wait inside `insert` itself, so call this with no hotkey down and no
    // pre-paste pause.
    clock.sleeping.hold();
    insert(text);
    EXPECT_TRUE(eventually([&] { return clock.sleeping.has_waiting_caller(); }));
  }

  void finish_restore() {
    // Releasing comes first, since the restore cannot end while its sleep is held.
    clock.sleeping.release();
    injector->finish_pending_restore();
  }

  std::string document() { return foreground.text_of(editor); }

  const WindowId editor = foreground.open({"Notes", "editor.exe"});
  AppConfig config{.paste_profiles = {{.id = "editor", .match_patterns = {"editor"}}}};
  // Refers into the vector: tests may change the profile, but adding to or replacing
  // `paste_profiles` could leave this dangling.
  PasteProfile& profile = config.paste_profiles.front();
  FakeClock clock;
  // Optional so that a test can destroy it early with `reset()`, as quitting would.
  std::optional<Injector> injector{std::in_place, foreground, synthetic_input, clipboard, clock};
};

// The profiles are listed in the reverse of the order they are tried in, so list position cannot
// explain the results. In the first check both "term" and "chat" fit and the executable wins; in
// the second "chat" wins although "exe notes" fits the two names joined.
TEST(PickPasteProfile, TriesTheExecutableThenTheTitleThenBoth) {
  const AppConfig config{.paste_profiles = {{.id = "both", .match_patterns = {"exe notes"}},
                                            {.id = "title", .match_patterns = {"chat"}},
                                            {.id = "exe", .match_patterns = {"term"}}}};
  EXPECT_EQ(pick_paste_profile(config, "term.exe", "Chat").id, "exe");
  EXPECT_EQ(pick_paste_profile(config, "web.exe", "Notes chat").id, "title");
  // The blanks around both names must go before they are joined by one space, or "exe notes" would
  // not be found.
  EXPECT_EQ(pick_paste_profile(config, "web.exe ", " Notes").id, "both");
  EXPECT_EQ(pick_paste_profile(config, "", "").id, "default");
}

TEST_F(InjectorTest, PastesTheTextAsItIs) {
  EXPECT_THAT(insert(" Héllo\n"), FieldsAre(InsertionKind::Inserted, "editor", "clipboard_paste",
                                            "editor.exe — Notes", std::nullopt));
  EXPECT_EQ(document(), " Héllo\n");
  EXPECT_THAT(synthetic_input.sent(),
              ElementsAre(Events{down(Control), down(V), up(V), up(Control)}));
}

TEST_F(InjectorTest, PastesWithTheChordAndAfterThePauseOfTheProfile) {
  // The restore sleeps on the same clock, so it is off here to leave the pre-paste pause as all
  // that `elapsed` counts.
  config.restore_clipboard = false;
  profile.use_shift_paste = true;
  profile.pre_paste_delay_ms = 60;
  EXPECT_EQ(insert("ls").strategy, "clipboard_shift_paste");
  EXPECT_EQ(clock.elapsed(), 60ms);
  EXPECT_THAT(synthetic_input.sent(), ElementsAre(Events{down(Control), down(Shift), down(V), up(V),
                                                         up(Shift), up(Control)}));
}

TEST_F(InjectorTest, DoesNothingWithABlankText) {
  // The editor is in front, yet the label is the captured one: blank text ends the insertion
  // before the front window or the clipboard plays a part.
  EXPECT_THAT(insert(" \n", TargetApp{.label = "Earlier"}),
              FieldsAre(InsertionKind::Nothing, "none", "none", "Earlier", std::nullopt));
  EXPECT_EQ(clipboard.reading.count() + clipboard.writing.count(), 0);
  EXPECT_THAT(synthetic_input.sent(), IsEmpty());
}

TEST_F(InjectorTest, GoesByTheCapturedTargetOnlyWhenThePillOrNothingIsInFront) {
  const auto captured = detect_target_app(foreground);
  foreground.open({"Inbox"});
  EXPECT_EQ(insert("a", captured).target_label, "Inbox");
  foreground.open({"VENDARO hud"});
  EXPECT_EQ(insert("a", captured).profile_id, "editor");
  foreground.focus(std::nullopt);
  EXPECT_EQ(insert("a", captured).target_label, captured->label);
  // With neither a window in front nor a captured target, the paste still goes out, under the
  // default profile and without a label.
  EXPECT_THAT(insert("a"), FieldsAre(InsertionKind::Inserted, "default", "clipboard_paste",
                                     std::nullopt, std::nullopt));
}

TEST_F(InjectorTest, TypesEveryKindOfLineBreakAsOneEnter) {
  profile.strategy = PasteStrategy::DirectUnicode;
  // A "\r\n" pair is one break and a lone "\r" another, so "\r\r\n" after the b gives two Enters,
  // not three.
  EXPECT_EQ(insert("a\r\nb\r\r\nc\n\n😀\n").strategy, "direct_unicode");
  EXPECT_EQ(document(), "a\nb\n\nc\n\n😀\n");
  EXPECT_EQ(clipboard.writing.count(), 0);

  profile.shift_enter_newlines = true;
  insert("é\n");
  EXPECT_EQ(synthetic_input.sent().back(),
            (Events{typed(U'é'), down(Shift), down(Return), up(Return), up(Shift)}));
}

TEST_F(InjectorTest, LeavesTheTextOnTheClipboardWhenNoKeyGetsThrough) {
  profile.strategy = PasteStrategy::DirectUnicode;
  synthetic_input.sending.fail_with("blocked");
  EXPECT_THAT(
      insert("Hello"),
      FieldsAre(InsertionKind::CopiedFallback, "editor", "copied_fallback", "editor.exe — Notes",
                "Transcript copied to clipboard (blocked). Press paste to insert."));
  // No restore may be due here: putting "mine" back would take away the text that the message
  // tells the user to paste.
  finish_restore();
  EXPECT_EQ(clipboard.text(), "Hello");
}

TEST_F(InjectorTest, ReportsAClipboardThatCannotBeWrittenAndDoesNotPaste) {
  clipboard.writing.fail_with("locked");
  EXPECT_THAT(insert("Hello"),
              FieldsAre(InsertionKind::Failed, "editor", "none", "editor.exe — Notes",
                        "Failed to write transcript to clipboard: locked"));
  // Sending the chord after a failed write would have pasted the old content, "mine".
  EXPECT_EQ(document(), "");
  EXPECT_EQ(injector->copy_text_to_clipboard("a").error(), "Failed to write clipboard: locked");
}

TEST_F(InjectorTest, PastesAsSoonAsTheUserLetsGoOfTheHotkey) {
  config.restore_clipboard = false;
  keyboard.press({KeyKind::RightAlt});
  clock.sleeping.hold();
  // Runs on another thread because `insert` itself waits on the held clock while the key is down.
  auto outcome = std::async(std::launch::async, [&] { return insert("Hello"); });
  EXPECT_TRUE(eventually([&] { return clock.sleeping.has_waiting_caller(); }));
  keyboard.release({KeyKind::RightAlt});
  clock.sleeping.release();
  outcome.get();
  // The key goes up during the first 10 ms wait, so the next look finds it up: no second wait, and
  // no extra batch to lift the key.
  EXPECT_EQ(clock.elapsed(), 10ms);
  EXPECT_EQ(synthetic_input.sent().size(), 1u);
}

TEST_F(InjectorTest, ReleasesAModifierThatStaysDown) {
  config.restore_clipboard = false;
  keyboard.press({KeyKind::RightAlt});
  insert("Hello");
  // The wait for the key is bounded. When it runs out, a batch of key releases goes out ahead of
  // the chord, which would otherwise combine with the held Alt.
  EXPECT_EQ(clock.elapsed(), 220ms);
  EXPECT_EQ(synthetic_input.sent().front(), (Events{up(Alt), up(RightAlt)}));
  EXPECT_EQ(document(), "Hello");
}

TEST_F(InjectorTest, EndsItsWaitsOnAClockThatStandsStill) {
  ManualRuntime still;
  keyboard.press({KeyKind::LeftShift});
  // The temporary is destroyed at the end of this statement, so both the wait for Shift and that
  // for the restore must end without relying on the clock to advance.
  Injector(foreground, synthetic_input, clipboard, still).insert_text("Hello", config, {});
  EXPECT_EQ(clipboard.text(), "mine");
}

TEST_F(InjectorTest, PutsTheClipboardBackAfterTheProfilesDelayButNoSoonerThanIsSafe) {
  // 120 ms is the floor: a delay of 0 is raised to it, while 121 and 580 are taken as they are.
  for (const auto& [delay_ms, expected] : {std::pair{0, 120ms}, {121, 121ms}, {580, 580ms}}) {
    profile.restore_delay_ms = delay_ms;
    const Instant pasted_at = clock.now();
    insert("Hello");
    EXPECT_TRUE(eventually([&] { return clipboard.text() == "mine"; }));
    EXPECT_EQ(clock.now() - pasted_at, expected);
  }
}

TEST_F(InjectorTest, PutsAPictureBack) {
  const ClipboardImage picture{"image/png", "pixels"};
  clipboard.copy(picture);
  insert("Hello");
  finish_restore();
  EXPECT_EQ(clipboard.image(), picture);
}

TEST_F(InjectorTest, LeavesTheTranscriptWhenThereIsNothingToPutBackOrRestoringIsOff) {
  clipboard.copy({});
  insert("first");
  finish_restore();
  EXPECT_EQ(clipboard.text(), "first");

  // The clipboard now holds "first", which a restore would bring back, so "second" staying shows
  // that none ran.
  config.restore_clipboard = false;
  insert("second");
  finish_restore();
  EXPECT_EQ(clipboard.text(), "second");
}

TEST_F(InjectorTest, NeverOverwritesWhatWasCopiedAfterThePaste) {
  paste_and_hold_restore("Hello");
  // The same text as the paste, so comparing texts cannot tell this copy from the injector's own;
  // "mine" must still stay away.
  clipboard.copy("Hello");
  finish_restore();
  EXPECT_EQ(clipboard.text(), "Hello");

  paste_and_hold_restore("again");
  // A copy made through the injector counts as a newer copy too, and cancels the restore of
  // "Hello".
  EXPECT_TRUE(injector->copy_text_to_clipboard("from the history"));
  finish_restore();
  EXPECT_EQ(clipboard.text(), "from the history");
}

TEST_F(InjectorTest, ASecondPasteTakesOverWhatTheFirstOneSaved) {
  paste_and_hold_restore("one ");
  // The clipboard holds "one " at this point. Saving that would bring back a transcript at the
  // end, so the second paste has to keep "mine" from the first.
  insert("two");
  EXPECT_EQ(clipboard.text(), "two");
  finish_restore();
  EXPECT_EQ(document(), "one two");
  EXPECT_EQ(clipboard.text(), "mine");
}

TEST_F(InjectorTest, ASecondPasteSavesWhatWasCopiedInBetween) {
  paste_and_hold_restore("one");
  clipboard.copy("newer");
  insert("two");
  finish_restore();
  EXPECT_EQ(clipboard.text(), "newer");
}

TEST_F(InjectorTest, ASecondPasteThatFailsLeavesTheFirstRestoreDue) {
  paste_and_hold_restore("one");
  clipboard.writing.fail_with("locked");
  insert("two");
  // The restore writes to the clipboard as well, so writing must work again before it is let go.
  clipboard.writing.succeed();
  finish_restore();
  EXPECT_EQ(clipboard.text(), "mine");
}

TEST_F(InjectorTest, QuittingPutsTheClipboardBackHoweverLongTheDelay) {
  // The largest value there is: adding it to a time point or converting it to a finer unit would
  // overflow. Quitting cuts the wait short, but not below the 120 ms floor.
  profile.restore_delay_ms = UINT64_MAX;
  insert("Hello");
  injector.reset();
  EXPECT_GE(clock.elapsed(), 120ms);
  EXPECT_EQ(clipboard.text(), "mine");
}

// Writing the clipboard and sending the chord must be one step across threads. Otherwise one
// thread could paste the other's text and the counts would come out as, say, 199 and 201.
TEST_F(InjectorTest, InsertionsFromSeveralThreadsEachPasteTheirOwnText) {
  const auto insert_many = [&](std::string_view text) {
    for (int i = 0; i < 200; ++i) insert(text);
  };
  auto other = std::async(std::launch::async, insert_many, "a");
  insert_many("b");
  other.get();
  finish_restore();
  EXPECT_EQ(std::ranges::count(document(), 'a'), 200);
  EXPECT_EQ(std::ranges::count(document(), 'b'), 200);
  EXPECT_EQ(clipboard.text(), "mine");
}

TEST_F(InjectorTest, LiveTypingErasesAndTypesOnlyWhatDiffers) {
  EXPECT_EQ(injector->live_type_append_job({editor, "", "so é😀"}), true);
  // The texts share "so ", so two characters are erased and one typed. Counting goes by code
  // point: the emoji is four bytes but takes one Backspace, and é and è are not split although
  // their first UTF-8 byte is the same.
  EXPECT_EQ(injector->live_type_revise_job({editor, "so é😀", "so è"}), true);
  EXPECT_EQ(injector->final_type_revise_job({editor, "so è", "so è"}), true);
  EXPECT_EQ(document(), "so è");
  // The third job had nothing to change, so it succeeded without sending a batch.
  EXPECT_EQ(synthetic_input.sent().size(), 2u);
  EXPECT_EQ(synthetic_input.sent().back(),
            (Events{down(Backspace), up(Backspace), down(Backspace), up(Backspace), typed(U'è')}));
}

TEST_F(InjectorTest, EachTypingJobErasesUpToItsLimit) {
  for (const auto& [job, limit] : {std::pair{&Injector::live_type_append_job, 0},
                                   {&Injector::live_type_revise_job, 120},
                                   {&Injector::final_type_revise_job, 240}}) {
    // No x matches the y, so the whole old text has to be erased. One character over the limit
    // refuses the job before a key is sent, which leaves three sends for the six jobs.
    EXPECT_EQ((*injector.*job)({editor, std::string(limit, 'x'), "y"}), true);
    EXPECT_EQ((*injector.*job)({editor, std::string(limit + 1, 'x'), "y"}), false);
  }
  EXPECT_EQ(synthetic_input.sending.count(), 3);
}

TEST_F(InjectorTest, LiveTypingStaysOutOfOtherWindowsAndReportsBlockedKeys) {
  synthetic_input.sending.fail_with("blocked");
  EXPECT_EQ(injector->live_type_append_job({editor, "", "a"}).error(), "blocked");
  foreground.open({"Inbox"});
  // Sending is still set to fail, so false instead of an error shows that no key was tried.
  EXPECT_EQ(injector->live_type_append_job({editor, "", "a"}), false);
  foreground.focus(std::nullopt);
  // No target and no front window compare equal, but that must not count as a match.
  EXPECT_EQ(injector->live_type_append_job({std::nullopt, "", "a"}), false);
}

TEST_F(InjectorTest, LiveTypingErasesNoWholeWordsWhileCtrlIsHeldForPushToTalk) {
  foreground.edit_focused_text([](std::string& text) { text = "Dear Ann, hallo"; });
  keyboard.press({KeyKind::RightCtrl});
  // After the shared "h" this takes four Backspaces. With Ctrl down, Backspace erases a word at a
  // time and would eat into "Dear Ann", so Ctrl has to be lifted first.
  EXPECT_EQ(injector->live_type_revise_job({editor, "hallo", "hello"}), true);
  EXPECT_EQ(document(), "Dear Ann, hello");
}

}  // namespace
}  // namespace mirel

/*
 * Runs the whole program against a fake network, clock and data directory and checks how it learns
 * vocabulary from stored transcripts. A run starts by command or by the scheduler, reads the
 * vault, asks the service with one key after another and merges the suggested terms into the
 * settings. The fixture writes history straight into the vault, queues service answers and reads
 * back the last prompt. Queued answers are used up first, then the usual one, which suggests
 * nothing. Quotas and intervals follow the fake clock, so the order in which a test moves time and
 * adds history matters.
 */
#include "core/audio_vault/audio_vault.h"
#include "tests/native/app/wired_program.h"
#include "tests/support/captured_log.h"

namespace mirel {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

constexpr char kSyncNow[] = "run_hydrogen_vocab_sync_now";
constexpr char kOutOfKeys[] = "Rate limit exceeded (HTTP/WS 429): ";

// The terms are JSON inside JSON: the text part is itself a serialized object, so
// `suggesting({"Docker"})` carries the string `{"terms":["Docker"]}` and the program has to parse
// twice.
HttpResponse suggesting(const std::vector<std::string>& terms) {
  Json body;
  body["candidates"][0]["content"]["parts"][0]["text"] = Json{{"terms", terms}}.dump();
  return {200, body.dump()};
}

struct Learning : WiredProgram {
  void launch_learner(const Json& hydrogen_vocab = Json::object()) {
    launch_with({{"customVocabulary", {"Known"}}, {"hydrogenVocab", hydrogen_vocab}});
    network.usual_answer = suggesting({});
  }

  // Setting a key raises events of its own, which are dropped here so that a later look at the
  // event trail shows just the run.
  void add_key(int slot) {
    call("set_api_key", {{"slot", slot}, {"key", fmt::format("key-of-slot-{}", slot)}});
    forget_events();
  }

  // The transcript doubles as the entry's id, so two entries need different texts to stay apart. A
  // failed ASSERT leaves just this helper, not the test that called it.
  void add_to_history(const std::string& transcript, Duration age = 0s) {
    const VaultEntry entry{
        .id = transcript, .created_at = runtime.utc_now() - age, .transcript = transcript};
    ASSERT_TRUE(AudioVault(data / "vault").upsert_vault_entry(entry));
  }

  // Needs at least one request to have been made, and one with a body.
  std::string last_prompt() {
    const HttpRequest& request = network.requests().at(network.requests().size() - 1);
    return Json::parse(request.json_body.value())["contents"][0]["parts"][0]["text"];
  }

  Json status() { return call("get_hydrogen_status"); }

  Json vocabulary_of_next_dictation() {
    dictate("hello");
    const Json setup = Json::parse(network.last_socket().frames().at(0))["setup"];
    return setup["inputAudioTranscription"]["customVocabulary"];
  }
};

TEST_F(Learning, AForcedRunAddsTermsThatTheNextDictationCarries) {
  launch_learner();
  dictate("আমি বলি");
  await_status("idle");
  forget_events();
  // Four candidates, one survivor: "known" is already there in another case, " Pull  Request " is
  // kept with its spaces tidied, and the markup and the API key are refused. With "Known" that
  // makes a total of 2.
  network.answers = {suggesting({"known", " Pull  Request ", "<script>", kApiKey})};

  EXPECT_EQ(call(kSyncNow).dump(),
            R"({"addedTerms":["Pull Request"],"usedSlot":1,"skippedReason":null,"vocabTotal":2})");
  EXPECT_THAT(last_prompt(), AllOf(HasSubstr("\nKnown\n"), HasSubstr("\n- আমি বলি\n")));
  EXPECT_THAT(event_trail(), ElementsAre("config-updated", "hydrogen-updated"));

  const Json announced = events("hydrogen-updated").at(0);
  EXPECT_EQ(announced["vocabCount"], 2);
  EXPECT_EQ(announced["dailyRequestsUsed"], 1);
  EXPECT_EQ(announced["totalTermsLearned"], 1);
  EXPECT_EQ(call("get_app_snapshot")["hydrogenStatus"], announced);

  const Json vocabulary{"Known", "Pull Request"};
  EXPECT_EQ(stored("config.json")["customVocabulary"], vocabulary);
  EXPECT_EQ(vocabulary_of_next_dictation(), vocabulary);
}

TEST_F(Learning, TheSchedulerSendsEachTranscriptOnceAndKeepsToTheInterval) {
  // The first run comes 15 seconds after launch and looks back one interval. By then this entry is
  // 30 minutes and 15 seconds old and falls outside, while "first" is inside.
  add_to_history("before the first interval", 30min);
  add_to_history("first", 1min);
  launch_learner({{"enabled", true}, {"intervalMinutes", 30}});
  network.answers = {suggesting({"Docker"})};

  runtime.advance(14s);
  EXPECT_THAT(network.requests(), IsEmpty());
  runtime.advance(1s);
  EXPECT_THAT(last_prompt(), HasSubstr("transcripts:\n- first\n\n"));

  add_to_history("second");
  runtime.advance(30min - 1s);
  EXPECT_THAT(network.requests(), SizeIs(1));
  runtime.advance(1s);
  EXPECT_THAT(last_prompt(), HasSubstr("transcripts:\n- second\n\n"));

  // The third run finds no new transcript, so it sends no request, yet it still moves lastRunAt
  // and announces itself: two requests but three events. The clock has advanced 15 seconds and
  // twice 30 minutes, which gives 13:00:15.
  runtime.advance(30min);
  EXPECT_THAT(network.requests(), SizeIs(2));
  EXPECT_THAT(events("config-updated"), SizeIs(1));
  EXPECT_THAT(events("hydrogen-updated"), SizeIs(3));
  EXPECT_EQ(stored("hydrogen_vocab.json")["lastRunAt"], "2026-03-14T13:00:15Z");
  EXPECT_EQ(status()["lastAddedTerms"], Json{"Docker"});
  EXPECT_EQ(vocabulary_of_next_dictation(), (Json{"Known", "Docker"}));
}

TEST_F(Learning, ARunCountsFromWhenItAsksNotFromWhenItBegan) {
  launch_learner();
  add_to_history("hello");
  const UtcTime began_at = runtime.utc_now();
  // Background jobs now take five seconds of fake time, so a stamp taken when the run began would
  // be five seconds earlier than the one expected below.
  runtime.set_blocking_job_duration(5s);
  call(kSyncNow);
  ASSERT_THAT(network.requests(), SizeIs(1));
  EXPECT_EQ(stored("hydrogen_vocab.json")["lastRunAt"], format_rfc3339(began_at + 5s));
}

TEST_F(Learning, TheSchedulerLeavesNoTraceWhileTurnedOff) {
  add_to_history("hello");
  launch_learner();
  runtime.advance(20min);
  EXPECT_THAT(network.requests(), IsEmpty());
  EXPECT_THAT(event_trail(), IsEmpty());
  EXPECT_FALSE(path_exists(data / "hydrogen_vocab.json"));
}

TEST_F(Learning, TheSchedulerGoesOnAfterAnUnreadableAnswerAndOffersItsTranscriptsAgain) {
  add_to_history("first");
  launch_learner({{"enabled", true}, {"intervalMinutes", 1}});
  // With a second key present, the count of two requests further down also shows that an
  // unreadable answer does not make the run try another key.
  add_key(2);
  CapturedLog log;
  network.answers = {suggesting({}), HttpResponse{200, "<html>\xFF"}};
  runtime.advance(15s);
  add_to_history("second");

  runtime.advance(1min);
  EXPECT_THAT(log.messages(), ElementsAre(StartsWith("Hydrogen auto-vocab check: JSON error: ")));
  EXPECT_THAT(network.requests(), SizeIs(2));
  // The unreadable answer is not charged to the quota: two requests were sent, but just the first
  // counts. Its transcript is not marked as read either, so "second" appears again in the next
  // prompt.
  EXPECT_EQ(status()["dailyRequestsUsed"], 1);

  runtime.advance(1min);
  EXPECT_THAT(last_prompt(), HasSubstr("transcripts:\n- second\n\n"));
  EXPECT_EQ(status()["dailyRequestsUsed"], 2);
}

TEST_F(Learning, AForcedRunWithNothingNewReadsTheLatestTranscriptsAgain) {
  launch_learner();
  EXPECT_EQ(call(kSyncNow)["skippedReason"], "No new speech transcripts to analyze");

  // Each entry is dated before the first call, so none is new and the run falls back to the latest
  // ones. It takes 25, newest first: "old 26" and the blank transcript are left out, and "old 25"
  // stands last before the task.
  for (int i = 1; i <= 26; ++i) add_to_history(fmt::format("old {}", i), i * 1h);
  add_to_history(" ", 1min);
  call(kSyncNow);
  EXPECT_THAT(last_prompt(),
              AllOf(HasSubstr("transcripts:\n- old 1\n"), HasSubstr("\n- old 25\n\nTask:")));
}

TEST_F(Learning, AFullVocabularyOrAnUnreadableHistoryCostsNoRequest) {
  add_to_history("hello");
  launch_with({{"customVocabulary", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}},
               {"hydrogenVocab", {{"maxVocabularySize", 10}}}});
  EXPECT_EQ(call(kSyncNow)["skippedReason"], "Vocabulary reached 10 term limit");
  // The vocabulary is still full, but now the error is about the history, so a failed read wins
  // over the term limit. A skipped run announces itself and a failed read does not, hence the
  // single event.
  data.write("vault/vault.json", "{");
  EXPECT_THAT(error_of(kSyncNow), StartsWith("Failed to read Audio Vault: JSON error: "));
  EXPECT_THAT(events("hydrogen-updated"), SizeIs(1));
  EXPECT_THAT(network.requests(), IsEmpty());
}

TEST_F(Learning, AKeyThatIsSpentOrRefusedRestsUntilTheNextUtcDay) {
  add_to_history("hello");
  launch_learner({{"maxRequestsPerKeyPerDay", 1}});
  for (const int slot : {2, 3, 4}) add_key(slot);
  const std::string keys_before = data.read("keys.json");
  // Slots 1 to 3 fail in turn and slot 4 answers. The second call gets slot 2, because a 503
  // neither rests a key nor uses up its one request; slots 1 and 3 rest, and 4 is spent.
  network.answers = {HttpResponse{401}, HttpResponse{503}, HttpResponse{429}};

  EXPECT_EQ(call(kSyncNow)["usedSlot"], 4);
  EXPECT_THAT(network.requests().back().url, EndsWith(":generateContent?key=key-of-slot-4"));
  EXPECT_EQ(call(kSyncNow)["usedSlot"], 2);
  // One second before midnight UTC every key is still resting. The next second starts a new day
  // and slot 1 is back, even though it was refused with 401.
  runtime.set_utc_now(std::chrono::sys_days{2026y / 3 / 15} - 1s);
  EXPECT_EQ(error_of(kSyncNow),
            fmt::format("{}All API keys exhausted today's Hydrogen quota", kOutOfKeys));

  runtime.advance(1s);
  EXPECT_EQ(call(kSyncNow)["usedSlot"], 1);
  EXPECT_EQ(status()["lastError"], nullptr);
  // Refusals met while learning leave the stored key pool untouched, byte for byte.
  EXPECT_EQ(data.read("keys.json"), keys_before);
}

TEST_F(Learning, AFailedRunTellsOfItsLastAttemptWithoutTheKey) {
  add_to_history("hello");
  launch_learner();
  const std::string padding(170, 'x');
  const std::pair<FakeNetwork::Answer, std::string> cases[]{
      {failure("No route"), "Hydrogen network error on K1: No route"},
      {std::nullopt, "Hydrogen network error on K1: The request timed out"},
      {HttpResponse{500, padding + kApiKey},
       "Hydrogen HTTP 500 Internal Server Error on K1: " + padding + "AIzaSy••••"},
      {HttpResponse{599, "\xFF"}, "Hydrogen HTTP 599 <unknown status code> on K1: \uFFFD"},
      {HttpResponse{403}, "K1 unauthorized for Hydrogen (403 Forbidden)"},
      {HttpResponse{429}, "K1 reached daily Hydrogen limit (429); rotating"},
  };
  for (const auto& [answer, text] : cases) {
    // A 403 or 429 rests the only key until the next UTC day, so each case needs a day of its own.
    runtime.set_utc_now(runtime.utc_now() + 24h);
    network.answers = {answer};
    EXPECT_EQ(error_of(kSyncNow), kOutOfKeys + text);
    // The stored error is the bare text; the rate limit prefix belongs to the command's answer
    // alone.
    EXPECT_EQ(stored("hydrogen_vocab.json")["lastError"], text);
  }
}

TEST_F(Learning, RunsTakeTurnsAndKeepSettingsThatWereSavedMeanwhile) {
  add_to_history("hello");
  launch_learner();
  // The empty answer leaves the first request waiting. The second run must not ask until the first
  // is done, so one request is out after settling.
  network.answers = {std::nullopt, suggesting({"Docker", "Redis"})};
  const int first = send(kSyncNow);
  const int second = send(kSyncNow);
  runtime.settle();
  EXPECT_THAT(network.requests(), SizeIs(1));

  call("save_config", {{"config", {{"theme", "dark"}, {"customVocabulary", {"Mine", "git"}}}}});
  // The settings saved meanwhile replace "Known", and the terms are merged into those. "Git"
  // repeats "git", so the first run adds "Docker"; the second then finds "Docker" taken and adds
  // "Redis".
  ASSERT_TRUE(network.answer_waiting_request(suggesting({"Docker", "Git"})));
  EXPECT_EQ(answer_to(first)["value"]["usedSlot"], 1);
  EXPECT_EQ(answer_to(second)["value"]["addedTerms"], Json{"Redis"});

  const Json config = call("get_app_snapshot")["config"];
  EXPECT_EQ(config["theme"], "dark");
  EXPECT_EQ(config["customVocabulary"], (Json{"Mine", "git", "Docker", "Redis"}));
  EXPECT_EQ(stored("config.json"), config);
}

TEST_F(Learning, TermsAreUsedEvenWhenNothingCanBeSaved) {
  add_to_history("hello");
  // A usage file that cannot be parsed does not keep the program from launching or learning.
  data.write("hydrogen_vocab.json", "damaged");
  launch_learner();
  data.block_saving("config.json");
  data.block_saving("hydrogen_vocab.json");
  CapturedLog log;
  network.answers = {suggesting({"Docker"})};

  call(kSyncNow);
  EXPECT_THAT(log.messages(),
              ElementsAre(StartsWith("Failed saving Hydrogen-learned vocabulary: I/O error: ")));
  EXPECT_EQ(vocabulary_of_next_dictation(), (Json{"Known", "Docker"}));
}

TEST_F(Learning, TheQuotaSpentBeforeARestartStillCounts) {
  // The date must be the fake clock's current day, since usage from an earlier day no longer
  // counts.
  data.write("hydrogen_vocab.json", R"({"dailyUsage": {"1": ["2026-03-14", 20, true]}})");
  launch_learner();
  EXPECT_EQ(status()["dailyRequestsUsed"], 20);
  EXPECT_EQ(status()["activeSlot"], nullptr);
}

}  // namespace
}  // namespace mirel

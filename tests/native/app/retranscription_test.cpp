/*
 * Sends a stored recording to the fake service again and checks what becomes of its vault entry.
 * The fixture writes one recording and one entry before the program is launched, and each test
 * then launches it and asks for that entry by id. A test either lets the service answer from its
 * script or holds it silent and speaks for it, which leaves room to act in between. Failures are
 * checked from three sides: the error returned, the entry on disk and the events raised.
 */
#include "core/audio_vault/audio_vault.h"
#include "core/audio_vault/wav_format.h"
#include "tests/native/app/wired_program.h"

namespace mirel {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

constexpr char kRetranscribe[] = "retranscribe_vault_entry";
constexpr char kRecording[] = "vault/recordings/a.wav";

struct Retranscribing : WiredProgram {
  Retranscribing() {
    record();
    store_entry("old words");
  }

  // The samples stay the same and just the header follows the format, so a test can declare a
  // wrong format without changing the audio.
  void record(const WavFormat& format = {}) {
    const std::string pcm = spoken_pcm("hello world");
    data.write(kRecording, wav_header(format, pcm.size()) + pcm);
  }

  // The id is fixed, so storing again replaces the entry instead of adding a second one.
  void store_entry(const std::string& transcript, const std::string& wav_filename = "a.wav") {
    const VaultEntry entry{.id = "a",
                           .created_at = runtime.utc_now(),
                           .wav_filename = wav_filename,
                           .transcript = transcript,
                           .detected_language = "bn",
                           .insertion_status = "Inserted"};
    ASSERT_TRUE(AudioVault(data / "vault").upsert_vault_entry(entry));
  }

  // The service stays silent until the test speaks for it.
  int start_by_hand() {
    network.scripts = {kScriptedByHand};
    const int id = send(kRetranscribe, the_entry);
    // Waits until the whole recording is out: more than the opening frame was sent and the last
    // frame is no longer audio. Without the size check the opening frame alone would satisfy the
    // condition. It looks at socket 0, so it works just for the first connection of a test.
    EXPECT_TRUE(runtime.advance_until([&] {
      return network.socket_count() == 1 && network.socket(0).frame_kinds().size() > 1 &&
             network.socket(0).frame_kinds().back() != "audio";
    }));
    return id;
  }

  Json entries() { return stored("vault/vault.json")["entries"]; }

  const Json the_entry{{"id", "a"}};
};

TEST_F(Retranscribing, ReplacesTheTextAndKeepsTheRestOfTheEntry) {
  launch_with({{"transcriptionMode", "VERBATIM"},
               {"snippets", {{{"trigger", "world"}, {"replacement", "to you all"}}}}});
  // Starting from the stored entry proves that fields not listed below, such as the language "bn"
  // and the insertion status, stay as they were.
  Json expected = entries().at(0);
  expected.update({{"transcript", "hello   to you all"},
                   {"wordCount", 4},
                   {"mode", "VERBATIM"},
                   {"apiKeySlot", 1},
                   {"sessionRecovered", true}});

  const int id = start_by_hand();
  EXPECT_THAT(network.socket(0).frames().at(0), HasSubstr("VERBATIM"));
  EXPECT_TRUE(network.socket(0).audio() == spoken_pcm("hello world"));
  // Outer spaces are trimmed, the three inner ones stay, and the snippet turns "world" into "to
  // you all". That leaves hello, to, you, all: a word count of 4.
  network.socket(0).say(R"({"serverContent": {"inputTranscription": {"text": " hello   world "},)"
                        R"("turnComplete": true}})");

  EXPECT_EQ(answer_to(id)["value"], expected);
  EXPECT_EQ(entries().at(0), expected);
  EXPECT_THAT(event_trail(), ElementsAre("vault-updated", "keys-updated"));
}

TEST_F(Retranscribing, MovesToTheNextKeyWhenTheFirstFails) {
  launch_with();
  call("set_api_key", {{"slot", 2}, {"key", "the-second-key"}});
  // Just the first connection is refused; the next one follows the usual script and hears the
  // recording.
  network.scripts = {{.refusal = "HTTP 403"}};

  const Json entry = call(kRetranscribe, the_entry);
  EXPECT_EQ(entry["transcript"], "hello world");
  EXPECT_EQ(entry["apiKeySlot"], 2);
  const Json slots = stored("keys.json")["slots"];
  EXPECT_EQ(slots[0]["health"], "invalid");
  EXPECT_EQ(slots[1]["successCount"], 1);
}

TEST_F(Retranscribing, WithoutAWorkingKeyLeavesTheEntryAndTellsThePagesOfTheKeys) {
  launch_with();
  const Json before = entries();
  // A failed connection changes the key's error count, so the pages hear about the keys although
  // the entry is unchanged.
  network.scripts = {{.refusal = "No route"}};
  EXPECT_THAT(error_of(kRetranscribe, the_entry), HasSubstr("No route"));
  EXPECT_EQ(events("keys-updated").at(0)["slots"][0]["errorCount"], 1);

  call("clear_api_key", {{"slot", 1}});
  EXPECT_THAT(error_of(kRetranscribe, the_entry), StartsWith("No Gemini API keys are configured."));
  EXPECT_THAT(events("vault-updated"), IsEmpty());
  EXPECT_EQ(entries(), before);
}

TEST_F(Retranscribing, HearingNothingIsStoredOnlyWhereThereWasNoText) {
  launch_with();
  // An entry that has text keeps it and the command fails. An entry without text has nothing to
  // lose, so the same silence is stored as a recovered, empty transcript.
  network.usual_script.hears = false;
  const Json before = entries();
  EXPECT_EQ(error_of(kRetranscribe, the_entry), "No speech");
  EXPECT_EQ(entries(), before);
  EXPECT_THAT(event_trail(), ElementsAre("keys-updated"));

  store_entry("");
  const Json entry = call(kRetranscribe, the_entry);
  EXPECT_EQ(entry["transcript"], "");
  EXPECT_EQ(entry["sessionRecovered"], true);
}

TEST_F(Retranscribing, AnEntryDeletedMeanwhileStaysDeleted) {
  launch_with();
  const int id = start_by_hand();
  // The deletion falls between sending the audio and receiving the text. Storing the result must
  // look for the entry again and not bring it back.
  call("delete_vault_entry", the_entry);
  network.socket(0).say_final("hello world", true);
  EXPECT_EQ(answer_to(id)["error"], "Audio Vault entry 'a' not found");
  EXPECT_THAT(entries(), IsEmpty());
}

TEST_F(Retranscribing, AnEntryThatCannotBeStoredIsAFailure) {
  launch_with();
  data.block_saving("vault/vault.json");
  EXPECT_THAT(error_of(kRetranscribe, the_entry),
              StartsWith("Failed to update Audio Vault entry: I/O error: "));
  // The new text must not show up in the list either when it could not be written.
  EXPECT_EQ(call("list_vault_entries").at(0)["transcript"], "old words");
}

TEST_F(Retranscribing, SendsNothingUnlessThereIsARecordingInTheRightFormat) {
  launch_with();
  EXPECT_EQ(error_of(kRetranscribe, {{"id", "b"}}), "Audio Vault entry 'b' not found");
  // Seen from the recordings folder, this path leads to the program's own key file. It is turned
  // down by its name, with a different error from that for a missing recording.
  store_entry("", "../../keys.json");
  EXPECT_THAT(error_of(kRetranscribe, the_entry), EndsWith("is not the name of a recording"));
  store_entry("", "gone.wav");
  EXPECT_THAT(error_of(kRetranscribe, the_entry),
              AllOf(StartsWith("WAV recording missing at "), EndsWith("gone.wav")));
  EXPECT_THAT(event_trail(), IsEmpty());

  // Points the entry back at a.wav, which the remaining cases damage or rewrite.
  store_entry("");
  data.write(kRecording, "damaged");
  EXPECT_THAT(error_of(kRetranscribe, the_entry),
              StartsWith("Audio vault error: Invalid WAV header in "));
  // Each format departs from the default in a single field, so each field is shown to be checked
  // by itself. The first element has to name its type for the list to be deduced.
  for (const WavFormat& format : {WavFormat{.encoding = 3},
                                  {.channels = 2},
                                  {.sample_rate = 48'000},
                                  {.bits_per_sample = 8}}) {
    record(format);
    EXPECT_THAT(
        error_of(kRetranscribe, the_entry),
        AllOf(StartsWith("Audio vault error: "), EndsWith("is not 16 kHz mono 16-bit PCM")));
  }
  // All these cases were turned down before any connection was opened.
  EXPECT_EQ(network.socket_count(), 0);
}

}  // namespace
}  // namespace mirel

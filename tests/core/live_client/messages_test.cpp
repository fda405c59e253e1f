/*
 * Checks the texts exchanged with the service: addresses that carry the key, frames the client
 * sends, the parsing of server frames and the transcript built from them. Outgoing frames are
 * compared as JSON text, so the order of their members matters here. The accumulator takes parsed
 * messages, and a helper joins parsing and applying into one step.
 */
#include <gmock/gmock.h>

#include "core/live_client/client_messages.h"
#include "core/live_client/service.h"
#include "core/live_client/transcript.h"

namespace mirel {
namespace {

using testing::EndsWith;

TEST(ServiceAddresses, CarryTheTrimmedKeyPercentEncoded) {
  // The outer blank and line break are trimmed before encoding, while the inner space becomes %20.
  EXPECT_EQ(live_socket_url("h:1", " a-._~ +/é\n"),
            "wss://h:1/ws/google.ai.generativelanguage.v1beta.GenerativeService.BidiGenerateContent"
            "?key=a-._~%20%2B%2F%C3%A9");
  EXPECT_EQ(key_probe_url("h", "k"), "https://h/v1beta/models/gemini-transcribe-live-1?key=k");
  EXPECT_EQ(hydrogen_generate_url("h", "k"),
            "https://h/v1beta/models/gemini-4-hydrogen:generateContent?key=k");
}

// Vocabulary entries are trimmed and blank ones dropped, a no-break space counting as blank, but
// language codes pass through untouched. An empty resumption handle is still sent, unlike an
// absent one, which leaves an empty object.
TEST(ClientSetup, HoldsWhatTheOptionsGive) {
  const LiveSessionOptions options{.custom_vocabulary = {" alpha ", "", "\u00A0", "বাংলা"},
                                   .language_codes = {" en ", ""},
                                   .source_text = " a \"b\"\n\x01 ",
                                   .resumption_handle = "",
                                   .mode = TranscriptionMode::Smart,
                                   .vad_mode = VadMode::Manual};
  EXPECT_EQ(frame_text(build_setup(options)),
            R"({"setup":{"model":"models/gemini-transcribe-live-1",)"
            R"("generationConfig":{"responseModalities":["TEXT"]},)"
            R"("inputAudioTranscription":{"mode":"SMART","customVocabulary":["alpha","বাংলা"],)"
            R"("languageCodes":[" en ",""],"sourceText":"a \"b\"\n\u0001"},)"
            R"("realtimeInputConfig":{"automaticActivityDetection":{"disabled":true}},)"
            R"("sessionResumption":{"handle":""}}})");
}

// Source text is dropped in Verbatim mode, and Auto detection sends no realtimeInputConfig. A
// vocabulary with nothing left in it disappears, whereas languageCodes stays as an empty list.
TEST(ClientSetup, LeavesOutWhatDoesNotApply) {
  const LiveSessionOptions options{.custom_vocabulary = {" "},
                                   .source_text = "only for Smart mode",
                                   .mode = TranscriptionMode::Verbatim,
                                   .vad_mode = VadMode::Auto};
  EXPECT_THAT(frame_text(build_setup(options)),
              EndsWith(R"("inputAudioTranscription":{"mode":"VERBATIM","languageCodes":[]},)"
                       R"("sessionResumption":{}}})"));
}

TEST(ClientSetup, KeepsWithinTheServiceLimits) {
  LiveSessionOptions options{.custom_vocabulary = std::vector<std::string>(300, " ")};
  for (int i = 1; i <= 1500; ++i) options.custom_vocabulary.push_back(std::to_string(i));
  // The 300 blanks do not use up the limit of 1000 entries; if they did, the last would be "700".
  EXPECT_EQ(build_setup(options).input_audio_transcription.custom_vocabulary.back(), "1000");

  // The Bengali letter takes three bytes: 65,533 + 3 just reaches the limit of 65,536, while
  // 65,534 + 3 passes it by one, so the letter is left out whole and not split.
  for (const auto& [letters, bytes_sent] : {std::pair{65'533, 65'536u}, {65'534, 65'534u}}) {
    options.source_text = std::string(letters, 'a') + "ক";
    EXPECT_EQ(build_setup(options).input_audio_transcription.source_text.size(), bytes_sent);
  }
}

TEST(RealtimeInput, HasExactlyOneMember) {
  // These two bytes encode to + and /, which tells standard Base64 from the URL variant with - and
  // _.
  EXPECT_EQ(frame_text(build_audio_input("\xFB\xFF")),
            R"({"realtimeInput":{"audio":{"mimeType":"audio/pcm;rate=16000","data":"+/8="}}})");
  EXPECT_EQ(frame_text(build_activity_start()), R"({"realtimeInput":{"activityStart":{}}})");
  EXPECT_EQ(frame_text(build_end_of_input(VadMode::Manual)),
            R"({"realtimeInput":{"activityEnd":{}}})");
  EXPECT_EQ(frame_text(build_end_of_input(VadMode::Auto)),
            R"({"realtimeInput":{"audioStreamEnd":true}})");
}

TEST(ServerMessage, TakesNullAsAbsentAndSkipsUnknownMembers) {
  const auto message = parse_server_message(
      R"({"new":[{"a":1}],"new":2,"setupComplete":false,"goAway":null,"error":{"code":-4}})");
  ASSERT_TRUE(message);
  // Presence counts here, not the value: false confirms the setup, but null does not.
  EXPECT_TRUE(message->setup_complete);
  EXPECT_FALSE(message->go_away);
  EXPECT_EQ(message->error.value().code, -4);
  EXPECT_FALSE(parse_server_message(R"({"setupComplete":null})").value().setup_complete);
}

TEST(ServerMessage, IsSpoiledByOneBadMember) {
  // One wrong member rejects the whole message. 9223372036854775808 is one more than a signed
  // 64-bit integer can hold, 1e3 is refused although its value is whole, and a known member may
  // not be repeated, while an unknown one may.
  for (const char* text : {
           "",
           "7",
           "{} x",
           R"({"error":{"code":400.5}})",
           R"({"error":{"code":1e3}})",
           R"({"error":{"code":"400"}})",
           R"({"error":{"code":9223372036854775808}})",
           R"({"goAway":{"timeLeft":5}})",
           R"({"serverContent":{"turnComplete":"true"}})",
           R"({"serverContent":{},"serverContent":{}})",
       }) {
    EXPECT_FALSE(parse_server_message(text)) << text;
  }
}

TEST(JoinTranscript, PutsOneBlankBetweenWordsAndNoneBeforeClosingPunctuation) {
  const std::string_view cases[][3] = {
      {"hello", "world", "hello world"},
      {" a\u3000", "  , b ", " a, b "},
      {"a", "]", "a]"},
      {"আমি", "।", "আমি।"},
      {"a", "॥", "a ॥"},
      {"a", "}", "a }"},
      {" ", " b", "b"},
      {"a ", " ", "a"},
  };
  for (const auto& [first, second, joined] : cases) {
    EXPECT_EQ(join_transcript(first, second), joined);
  }
}

TranscriptUpdate feed(TranscriptAccumulator& transcript, std::string_view content) {
  return transcript.apply_server_message(
      parse_server_message(fmt::format(R"({{"serverContent":{{{}}}}})", content)).value());
}

// Smart finals replace the text of the current connection, so "a" gives way to "b" and an empty
// final leaves just the folded part. Verbatim finals are appended, and an empty one adds nothing.
// In both modes the empty final clears the open interim "c".
TEST(TranscriptAccumulator, SmartFinalsReplaceAndVerbatimFinalsAdd) {
  struct Case {
    TranscriptionMode mode;
    std::string_view after_two_finals;
    std::string_view after_an_empty_final;
  };
  for (const Case& test : {Case{TranscriptionMode::Smart, "folded b", "folded"},
                           Case{TranscriptionMode::Verbatim, "folded a b", "folded a b"}}) {
    TranscriptAccumulator transcript(test.mode);
    feed(transcript, R"("inputTranscription":{"text":"folded"})");
    transcript.fold_connection_text();
    feed(transcript, R"("inputTranscription":{"text":"a"})");
    EXPECT_EQ(feed(transcript, R"("inputTranscription":{"text":" b "})").committed,
              test.after_two_finals);
    feed(transcript, R"("interimInputTranscription":{"text":"c"})");
    EXPECT_TRUE(feed(transcript, R"("inputTranscription":{})").final_received);
    EXPECT_EQ(transcript.text_with_interim(), test.after_an_empty_final);
  }
}

TEST(TranscriptAccumulator, KeepsTheInterimUntilTheTurnEndsAndTheLastRealLanguage) {
  TranscriptAccumulator transcript(TranscriptionMode::Smart);
  feed(transcript, R"("interimInputTranscription":{"text":"a","languageCode":" bn"})");
  // The blank code does not displace the language seen before, which is kept untrimmed.
  feed(transcript, R"("interimInputTranscription":{"text":" b ","languageCode":"  "})");
  // A message without content changes nothing, so it serves to read the current state.
  EXPECT_EQ(transcript.apply_server_message({}).interim, "b");
  const TranscriptUpdate update = feed(transcript, R"("turnComplete":true)");
  EXPECT_TRUE(update.turn_complete && !update.final_received);
  EXPECT_EQ(update.interim, "");
  EXPECT_EQ(update.language, " bn");
}

}  // namespace
}  // namespace mirel

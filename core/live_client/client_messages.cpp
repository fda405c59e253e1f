/*
 * Builds the messages a client sends and turns them into JSON text. The `build_` functions fill
 * plain structs from the session options or the audio, the `json_form` functions map their fields
 * to the names used on the wire, and `frame_text` wraps the result in an object with a single key
 * that tells the kind of message. A connection's setup and its later input must agree on the VAD
 * mode, since that mode decides which marks surround the audio.
 */
#include "core/live_client/client_messages.h"

#include "core/base/base64.h"
#include "core/base/records.h"
#include "core/base/text.h"
#include "core/live_client/service.h"

namespace mirel {

// Has no fields because its presence is the message: an activity start is written as
// `{"realtimeInput":{"activityStart":{}}}`.
constexpr auto json_form(Of<EmptyObject>) { return record("EmptyObject"); }

constexpr auto json_form(Of<ClientSetup::GenerationConfig>) {
  using T = ClientSetup::GenerationConfig;
  return record("GenerationConfig", member("responseModalities", &T::response_modalities));
}

constexpr auto json_form(Of<ClientSetup::InputAudioTranscription>) {
  using T = ClientSetup::InputAudioTranscription;
  return record("InputAudioTranscription", member("mode", &T::mode),
                omittable("customVocabulary", &T::custom_vocabulary),
                member("languageCodes", &T::language_codes),
                omittable("sourceText", &T::source_text));
}

constexpr auto json_form(Of<ClientSetup::AutomaticActivityDetection>) {
  using T = ClientSetup::AutomaticActivityDetection;
  return record("AutomaticActivityDetection", member("disabled", &T::disabled));
}

constexpr auto json_form(Of<ClientSetup::RealtimeInputConfig>) {
  using T = ClientSetup::RealtimeInputConfig;
  return record("RealtimeInputConfig",
                member("automaticActivityDetection", &T::automatic_activity_detection));
}

// The handle may be left out, but `ClientSetup` lists the object around it as a regular member, so
// a session with nothing to resume still has a `sessionResumption` entry.
constexpr auto json_form(Of<ClientSetup::SessionResumption>) {
  return record("SessionResumption", omittable("handle", &ClientSetup::SessionResumption::handle));
}

constexpr auto json_form(Of<ClientSetup>) {
  using T = ClientSetup;
  return record("ClientSetup", member("model", &T::model),
                member("generationConfig", &T::generation_config),
                member("inputAudioTranscription", &T::input_audio_transcription),
                omittable("realtimeInputConfig", &T::realtime_input_config),
                member("sessionResumption", &T::session_resumption));
}

constexpr auto json_form(Of<RealtimeInput::Audio>) {
  using T = RealtimeInput::Audio;
  return record("Audio", member("mimeType", &T::mime_type), member("data", &T::data));
}

constexpr auto json_form(Of<RealtimeInput>) {
  using T = RealtimeInput;
  return record("RealtimeInput", omittable("audio", &T::audio),
                omittable("activityStart", &T::activity_start),
                omittable("activityEnd", &T::activity_end),
                omittable("audioStreamEnd", &T::audio_stream_end));
}

namespace {

constexpr std::size_t kLongestSourceTextBytes = 64 << 10;

std::vector<std::string> clean_vocabulary(const std::vector<std::string>& vocabulary) {
  std::vector<std::string> terms;
  for (const std::string& entry : vocabulary) {
    // The limit counts the terms kept, not the entries read, so blank entries use up no room.
    // Duplicates are not removed.
    if (terms.size() == kLargestVocabulary) break;
    if (!is_blank(entry)) terms.emplace_back(trim(entry));
  }
  return terms;
}

// The result points into `options`, so it must be copied before they go away, as `build_setup`
// does. Trimming comes before the cut, so leading blanks do not count towards the 65,536 bytes.
std::string_view source_text_of(const LiveSessionOptions& options) {
  if (options.mode != TranscriptionMode::Smart || !options.source_text) return {};
  return first_bytes(trim(*options.source_text), kLongestSourceTextBytes);
}

std::string wrapped(std::string_view name, const auto& body) {
  JsonWriter out;
  out.begin_object();
  out.key(name);
  records::write(out, body);
  out.end_object();
  return out.take();
}

}  // namespace

ClientSetup build_setup(const LiveSessionOptions& options) {
  ClientSetup setup{
      .model = fmt::format("models/{}", kLiveModel),
      .generation_config = {.response_modalities = {"TEXT"}},
      .input_audio_transcription = {.mode = options.mode,
                                    .custom_vocabulary =
                                        clean_vocabulary(options.custom_vocabulary),
                                    .language_codes = options.language_codes,
                                    .source_text = std::string(source_text_of(options))},
      .session_resumption = {.handle = options.resumption_handle}};
  // Manual mode turns off the service's own detection, which leaves it to the client to send the
  // activity marks. In any other mode the optional stays empty and the setup carries no realtime
  // input settings.
  if (options.vad_mode == VadMode::Manual) {
    setup.realtime_input_config.emplace().automatic_activity_detection.disabled = true;
  }
  return setup;
}

// JSON text cannot hold raw bytes, hence base64, which adds a third: 3,000 bytes become 4,000
// characters. The rate only labels the audio, for example `audio/pcm;rate=16000`; nothing is
// resampled, so it must match the samples.
RealtimeInput build_audio_input(std::string_view pcm, std::uint32_t sample_rate) {
  return {.audio = RealtimeInput::Audio{.mime_type = fmt::format("audio/pcm;rate={}", sample_rate),
                                        .data = encode_base64(pcm)}};
}

RealtimeInput build_activity_start() { return {.activity_start = EmptyObject{}}; }

// Manual mode closes the activity that `build_activity_start` opened. Otherwise no activity was
// opened by the client, so the end of the whole stream is announced instead.
RealtimeInput build_end_of_input(VadMode mode) {
  if (mode == VadMode::Manual) return {.activity_end = EmptyObject{}};
  return {.audio_stream_end = true};
}

std::string frame_text(const ClientSetup& setup) { return wrapped("setup", setup); }

std::string frame_text(const RealtimeInput& input) { return wrapped("realtimeInput", input); }

}  // namespace mirel

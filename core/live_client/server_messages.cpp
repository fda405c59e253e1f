/*
 * Maps the service's JSON onto the message structs and picks out the frames that can hold such
 * JSON. Each `json_form` pairs the wire's camelCase names with the struct's members, and the form
 * of `ServerMessage` ties the smaller ones together. A frame goes through `message_text` first,
 * and the text it yields through `parse_server_message`.
 */
#include "core/live_client/server_messages.h"

#include "core/base/records.h"
#include "core/base/text.h"

namespace mirel {

constexpr auto json_form(Of<TranscriptionSegment>) {
  using T = TranscriptionSegment;
  return record("TranscriptionSegment", member("text", &T::text),
                member("languageCode", &T::language_code));
}

constexpr auto json_form(Of<ServerContent>) {
  using T = ServerContent;
  return record("ServerContent",
                member("interimInputTranscription", &T::interim_input_transcription),
                member("inputTranscription", &T::input_transcription),
                member("turnComplete", &T::turn_complete), member("interrupted", &T::interrupted));
}

constexpr auto json_form(Of<VoiceActivity>) {
  using T = VoiceActivity;
  return record("VoiceActivity", member("type", &T::type), member("audioOffset", &T::audio_offset));
}

constexpr auto json_form(Of<SessionResumptionUpdate>) {
  using T = SessionResumptionUpdate;
  return record("SessionResumptionUpdate", member("newHandle", &T::new_handle),
                member("resumable", &T::resumable));
}

constexpr auto json_form(Of<GoAway>) {
  return record("GoAway", member("timeLeft", &GoAway::time_left));
}

constexpr auto json_form(Of<ServerError>) {
  using T = ServerError;
  return record("ServerError", member("code", &T::code), member("message", &T::message),
                member("status", &T::status));
}

constexpr auto json_form(Of<ServerMessage>) {
  using T = ServerMessage;
  // `setupComplete` is kept as any JSON, since its presence alone confirms the setup; its content
  // is not read.
  return record("ServerMessage", member("setupComplete", &T::setup_complete),
                member("serverContent", &T::server_content),
                member("voiceActivity", &T::voice_activity),
                member("sessionResumptionUpdate", &T::session_resumption_update),
                member("goAway", &T::go_away), member("error", &T::error));
}

// The view points into `message.data`, so it must not outlive the event. A binary frame counts as
// text only if its bytes are valid UTF-8: one holding {"setupComplete":{}} passes, one with a 0xFF
// byte gives nothing.
std::optional<std::string_view> message_text(const SocketEvent& message) {
  const bool is_text = message.kind == SocketEvent::Text ||
                       (message.kind == SocketEvent::Binary && is_valid_utf8(message.data));
  if (!is_text) return std::nullopt;
  return message.data;
}

// Text that doesn't fit the form comes back as an error, which `ServiceConnection::read` turns
// into a skipped frame.
Result<ServerMessage> parse_server_message(std::string_view text) {
  return from_json<ServerMessage>(text);
}

}  // namespace mirel

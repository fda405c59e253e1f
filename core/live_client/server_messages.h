// What the service says on a streaming connection. It may add members, which are skipped; a known
// member of the wrong type spoils its whole message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/json_form.h"
#include "core/net/network.h"

namespace mirel {

struct TranscriptionSegment {
  std::optional<std::string> text;
  std::optional<std::string> language_code;
};

struct ServerContent {
  std::optional<TranscriptionSegment> interim_input_transcription;
  std::optional<TranscriptionSegment> input_transcription;  // a final
  std::optional<bool> turn_complete;
  std::optional<bool> interrupted;
};

struct VoiceActivity {
  std::optional<std::string> type;
  std::optional<std::string> audio_offset;
};

struct SessionResumptionUpdate {
  std::optional<std::string> new_handle;
  std::optional<bool> resumable;
};

// The service is about to close the connection.
struct GoAway {
  std::optional<std::string> time_left;
};

struct ServerError {
  std::optional<std::int64_t> code;
  std::optional<std::string> message;
  std::optional<std::string> status;
};

struct ServerMessage {
  std::optional<AnyJson> setup_complete;
  std::optional<ServerContent> server_content;
  std::optional<VoiceActivity> voice_activity;
  std::optional<SessionResumptionUpdate> session_resumption_update;
  std::optional<GoAway> go_away;
  std::optional<ServerError> error;
};

// The service also sends its JSON in binary frames.
std::optional<std::string_view> message_text(const SocketEvent& message);
Result<ServerMessage> parse_server_message(std::string_view text);

}  // namespace mirel

// Turns the service's interims and finals into the text that the user gets.
#pragma once

#include "core/base/sender.h"
#include "core/live_client/live_types.h"
#include "core/live_client/server_messages.h"

namespace mirel {

// With one blank between the two, or none before closing punctuation.
std::string join_transcript(std::string_view first, std::string_view second);

// The text after one message, and what that message signalled.
struct TranscriptUpdate {
  std::string committed;
  std::string interim;
  std::optional<std::string> language;
  bool final_received = false;
  bool turn_complete = false;
  bool activity_end = false;
};

// Sends the `Interim` and `Final` events that `update` calls for.
void report_progress(const TranscriptUpdate& update, const Sender<LiveEvent>& events);

// All its texts are trimmed. In Smart mode a final replaces what the service's session has
// committed before; in Verbatim mode it adds to it.
class TranscriptAccumulator {
 public:
  explicit TranscriptAccumulator(TranscriptionMode mode) : mode_(mode) {}

  TranscriptUpdate apply_server_message(const ServerMessage& message);
  // Puts the committed text out of reach of a fresh service session, and forgets the interim.
  void fold_connection_text();

  std::string committed_text() const;
  std::string text_with_interim() const;
  bool has_committed_text() const;
  const std::string& interim() const { return interim_; }
  const std::optional<std::string>& language() const { return language_; }

 private:
  // Notes the segment's language and returns its text.
  std::string_view take_in(const TranscriptionSegment& segment);
  void commit(std::string_view text);

  TranscriptionMode mode_;
  std::string earlier_committed_;
  std::string current_committed_;
  std::string interim_;
  std::optional<std::string> language_;
};

}  // namespace mirel

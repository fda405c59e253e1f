/*
 * Builds up the transcript from server messages. Committed text is held in two parts, that of
 * earlier connections and that of the current one, and the interim stands apart until a final or a
 * completed turn clears it. `apply_server_message` changes this state and returns a snapshot,
 * which `report_progress` turns into events. `fold_connection_text` belongs between two service
 * sessions.
 */
#include "core/live_client/transcript.h"

#include "core/base/text.h"

namespace mirel {
namespace {

// The last is the danda, which ends a Bengali sentence.
constexpr std::u32string_view kClosingPunctuation = U"!),.:;?]\u0964";

bool opens_with_closing_punctuation(std::string_view text) {
  // Compares a whole character, not a byte, because the danda takes three bytes in UTF-8.
  return kClosingPunctuation.contains(take_character(text));
}

}  // namespace

// "Hello " and " world" give "Hello world"; "Hello" and ", you" give "Hello, you". An empty side
// adds no blank.
std::string join_transcript(std::string_view first, std::string_view second) {
  first = trim_end(first);
  second = trim_start(second);
  const bool attach = first.empty() || second.empty() || opens_with_closing_punctuation(second);
  return fmt::format("{}{}{}", first, attach ? "" : " ", second);
}

void report_progress(const TranscriptUpdate& update, const Sender<LiveEvent>& events) {
  if (!update.interim.empty()) events.send(live_event::Interim{update.language, update.interim});
  // Carries the whole committed text, not just the newest segment.
  if (update.final_received) events.send(live_event::Final{update.language, update.committed});
}

TranscriptUpdate TranscriptAccumulator::apply_server_message(const ServerMessage& message) {
  static const ServerContent kNoContent;
  const ServerContent& content = message.server_content ? *message.server_content : kNoContent;
  const bool turn_complete = content.turn_complete.value_or(false);

  if (const auto& segment = content.interim_input_transcription) interim_ = take_in(*segment);
  // Comes after the interim, so that a final in the same message clears it.
  if (const auto& segment = content.input_transcription) commit(take_in(*segment));
  if (turn_complete) interim_.clear();

  return {.committed = committed_text(),
          .interim = interim_,
          .language = language_,
          .final_received = content.input_transcription.has_value(),
          .turn_complete = turn_complete,
          .activity_end = message.voice_activity && message.voice_activity->type == "ACTIVITY_END"};
}

void TranscriptAccumulator::fold_connection_text() {
  // Must come before the clearing, as it reads both parts. With "A" and "B" folded to "A B", a
  // Smart final "C" gives "A B C"; unfolded, it would replace "B".
  earlier_committed_ = committed_text();
  current_committed_.clear();
  interim_.clear();
}

std::string TranscriptAccumulator::committed_text() const {
  return join_transcript(earlier_committed_, current_committed_);
}

std::string TranscriptAccumulator::text_with_interim() const {
  return join_transcript(committed_text(), interim_);
}

bool TranscriptAccumulator::has_committed_text() const {
  return !earlier_committed_.empty() || !current_committed_.empty();
}

std::string_view TranscriptAccumulator::take_in(const TranscriptionSegment& segment) {
  // A segment without a language leaves the last known one in place.
  if (segment.language_code && !is_blank(*segment.language_code)) language_ = segment.language_code;
  // The view points into the segment, so it is good only as long as the message.
  return segment.text ? trim(*segment.text) : "";
}

void TranscriptAccumulator::commit(std::string_view text) {
  // After "one", a final "one two" leaves "one two" in Smart mode; in Verbatim mode it would give
  // "one one two".
  if (mode_ == TranscriptionMode::Smart) current_committed_.clear();
  current_committed_ = join_transcript(current_committed_, text);
  interim_.clear();
}

}  // namespace mirel

/*
 * Carries a growing recording to the service and gathers the text, changing connections when one
 * is lost or handed off. `run` connects, then alternates between `converse`, which sends and reads
 * until there is a reason to part, and `reconnect`, which decides where in the audio the next
 * connection begins. The outside calls only set flags or request a stop and then wake `run`, which
 * acts on them. `committed_cursor_` and the resumption handle carry the position from one
 * connection to the next.
 */
#include "core/live_client/live_stream.h"

namespace mirel {

LiveStream::LiveStream(const SpeechService& service, const LiveSessionOptions& options,
                       const Recording& recording, Sender<LiveEvent> events,
                       ServiceContact& contact)
    : service_(service),
      runtime_(service.runtime),
      options_(options),
      recording_(recording),
      events_(std::move(events)),
      contact_(contact),
      woken_(runtime_),
      connector_(service, events_, hang_up_.get_token(), contact),
      transcript_(options.mode) {
  // A handle passed in from outside is dropped; only those offered on this stream's own
  // connections are used.
  options_.resumption_handle.reset();
}

Task<> LiveStream::run() {
  co_await connect();
  while (connection_) {
    const Parting parting = co_await converse();
    if (parting.kind == Parting::Done) break;
    co_await reconnect(parting);
  }
  // With the connection gone, `wake` notifies `woken_`, on which the loop below waits. Ending here
  // at once would end the stream while the user is still speaking.
  connection_.reset();
  while (!input_ended_ && !hang_up_.stop_requested()) co_await woken_.wait();
}

void LiveStream::wake() { connection_ ? connection_->wake() : woken_.notify(); }

void LiveStream::end_input(bool fast_finish) {
  input_ended_ = true;
  fast_finish_ = fast_finish;
  // A connection that is unconfirmed now, or opened later, is not flushed and keeps to its pacer.
  if (connection_ && connection_->is_confirmed()) connection_->flush();
  wake();
}

void LiveStream::hang_up() {
  // The stop comes before the wake, so that whatever wakes up already sees it.
  hang_up_.request_stop();
  wake();
}

std::string LiveStream::text() const {
  return fast_finish_ ? transcript_.text_with_interim() : transcript_.committed_text();
}

// On failure `connection_` stays null, which makes `run` skip its loop and wait for the end of the
// input.
Task<> LiveStream::connect() {
  auto connection = co_await connector_.connect_with_key_pool(options_, 0, /*retry=*/false);
  if (connection) {
    connection_ = std::move(*connection);
    current_slot_ = connection_->slot();
  } else if (connection.error().kind != CoreError::Cancelled) {
    events_.send(live_event::Warning{
        fmt::format("Initial WebSocket connection failed ({}); recording locally for retry.",
                    core_error_text(connection.error()))});
  }
}

Task<> LiveStream::reconnect(const Parting& parting) {
  // A resumed service session has all the audio that was sent. A fresh one must hear again
  // whatever no final has covered.
  const bool resumes = parting.kind == Parting::HandOff && options_.resumption_handle;
  // Read before the old connection is destroyed. With 64000 bytes sent and the latest final noted
  // at 48000, a resumed session goes on at 64000 and a fresh one starts at 48000.
  const std::size_t first_byte = resumes ? connection_->sent_bytes() : committed_cursor_;
  if (!resumes) forget_service_session();
  // The service asked for the hand-off, so the key did nothing wrong and may be chosen again.
  if (parting.kind == Parting::HandOff) connector_.rotation().give_back(current_slot_);
  connection_.reset();
  // Set before the attempt, so it stays true even if no new connection is found.
  has_reconnected_ = true;

  auto connection = co_await connector_.connect_with_key_pool(options_, first_byte, /*retry=*/true);
  if (connection) {
    connection_ = std::move(*connection);
    const SlotNumber old_slot = std::exchange(current_slot_, connection_->slot());
    events_.send(live_event::KeySwitch{old_slot, current_slot_, parting.reason});
  } else if (connection.error().kind != CoreError::Cancelled) {
    events_.send(live_event::Warning{
        fmt::format("Reconnect failed ({}); continuing local WAV capture for final retry.",
                    core_error_text(connection.error()))});
  }
}

// The old handle goes too: a later hand-off must not resume a session whose text is already folded.
void LiveStream::forget_service_session() {
  transcript_.fold_connection_text();
  options_.resumption_handle.reset();
}

// Messages are read before every send and every wait, so a fault or a hand-off is noticed between
// two chunks. Sending comes before finishing: the deadline counts only when nothing is due to be
// sent. Before confirmation both instants are `kNever`, and the wait then ends only through the
// connection or `wake`.
Task<LiveStream::Parting> LiveStream::converse() {
  for (;;) {
    if (auto parting = read_messages()) co_return std::move(*parting);
    const Instant now = runtime_.now();
    const Instant send_at = connection_->next_send_at(recording_.audio(), input_ended_);
    const Instant finish_at = check_finish_rules(answer_state());
    if (now >= send_at) {
      co_await connection_->send_next(recording_.audio());
    } else if (now < finish_at) {
      co_await connection_->wait(std::min(send_at, finish_at));
    } else {
      co_return Parting{Parting::Done};
    }
  }
}

// Takes in all messages that are already there. The first reason to part stops the reading, and an
// empty poll returns control to `converse`.
std::optional<LiveStream::Parting> LiveStream::read_messages() {
  for (;;) {
    const auto message = connection_->poll();
    if (!message) return handle(message.error());
    if (!*message) return std::nullopt;
    if (auto parting = handle(**message)) return parting;
  }
}

std::optional<LiveStream::Parting> LiveStream::handle(const ServerMessage& message) {
  if (const auto& error = message.error) {
    // Treated like a fault of the connection itself, so the key is booked and the rest of the
    // message is ignored.
    return handle(ServiceFault{ServiceFault::Refused, error->message.value_or("Server error")});
  }
  if (message.setup_complete) book_confirmation();
  // A missing `resumable` counts as yes. The handle is stored before `go_away` is looked at, so a
  // message that carries both can still be resumed.
  if (const auto& offer = message.session_resumption_update;
      offer && offer->new_handle && offer->resumable.value_or(true)) {
    options_.resumption_handle = offer->new_handle;
  }
  const TranscriptUpdate update = take_in_text(message);
  // The text is already taken in, so a final in this very message counts. Checked before
  // `go_away`, because a complete answer needs no further connection.
  if (completes_answer(answer_state(), update)) return Parting{Parting::Done};
  if (!message.go_away) return std::nullopt;
  return Parting{Parting::HandOff, "Server requested graceful handoff (goAway)"};
}

LiveStream::Parting LiveStream::handle(const ServiceFault& fault) {
  // A stop comes from `hang_up`; `Done` keeps `run` from reconnecting.
  if (fault.kind == ServiceFault::Stopped) return {Parting::Done};
  const KeyFailureKind kind = failure_kind(fault);
  // The service ending the stream says nothing about the key.
  if (fault.kind != ServiceFault::Closed) {
    service_.keys.record_failure(current_slot_, kind, fault.text);
  }
  Parting parting{Parting::Lost, reason_for_leaving(fault)};
  // Told as lost, a connection that worked and then broke does not read as a service never reached.
  const bool broke = fault.kind == ServiceFault::Closed || fault.kind == ServiceFault::SocketFailed;
  // A confirmed connection that closes with a transient cause is noted as "WebSocket closed
  // unexpectedly"; the same fault before confirmation gets the general description of its kind.
  const bool was_lost = broke && connection_->is_confirmed() && kind == KeyFailureKind::Transient;
  contact_.failed(was_lost ? parting.reason : describe_failure(kind, to_core_error(fault)));
  return parting;
}

std::string LiveStream::reason_for_leaving(const ServiceFault& fault) {
  switch (fault.kind) {
    case ServiceFault::Closed: return "WebSocket closed unexpectedly";
    case ServiceFault::SocketFailed: return "WebSocket error: " + fault.text;
    default: return fault.text;
  }
}

void LiveStream::book_confirmation() {
  // `connected_at` is set when the connection object is built, before it is opened, so the latency
  // includes opening and setup.
  const Duration latency = runtime_.now() - connection_->connected_at();
  service_.keys.record_success(current_slot_, whole_milliseconds(latency));
  contact_.got_through();
  events_.send(live_event::Connected{.recovered = has_reconnected_, .slot = current_slot_});
}

TranscriptUpdate LiveStream::take_in_text(const ServerMessage& message) {
  const bool had_interim = !transcript_.interim().empty();
  TranscriptUpdate update = transcript_.apply_server_message(message);
  // A lost connection's interim stays until its successor has something to say about the words.
  if (had_interim || !update.interim.empty() || update.final_received) {
    // May be empty: a final, or an update without interim where there was some, withdraws the old
    // words.
    last_interim_ = update.interim;
  }
  // `sent_bytes` counts from the start of the recording even on a connection that began part-way,
  // so the cursor stays valid across reconnects.
  if (update.final_received) committed_cursor_ = connection_->sent_bytes();
  connection_->times().note(update, runtime_.now());
  report_progress(update, events_);
  return update;
}

// Needs a live `connection_`. It is built anew for each check, because text, level and flags
// change between them.
AnswerState LiveStream::answer_state() const {
  return {.times = connection_->times(),
          .vad_mode = options_.vad_mode,
          .fast_finish = fast_finish_,
          .has_committed_text = transcript_.has_committed_text(),
          .has_interim = !transcript_.interim().empty(),
          .level_dbfs = recording_.level_dbfs()};
}

}  // namespace mirel

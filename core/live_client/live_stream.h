#pragma once

#include <memory>

#include "core/live_client/live_connector.h"
#include "core/live_client/recording.h"
#include "core/live_client/transcript.h"

namespace mirel {

// Streams a growing recording to the service and gathers the text, over as many connections as it
// takes. For the runtime thread only; what it is given must outlive it.
class LiveStream {
 public:
  // Notes in `contact` whether and how its connections got through.
  LiveStream(const SpeechService& service, const LiveSessionOptions& options,
             const Recording& recording, Sender<LiveEvent> events, ServiceContact& contact);

  // Ends when the answer is complete, or after `hang_up`. When no key is left it goes on without a
  // connection until the input ends.
  Task<> run();

  // The recording has grown.
  void wake();
  // The user has finished speaking.
  void end_input(bool fast_finish);
  // Interrupts whatever `run` is waiting for; no key is blamed for it.
  void hang_up();

  // The committed text; after a fast finish also the interim that follows it.
  std::string text() const;
  // The words that were last shown as interim, unless the service has since withdrawn them.
  const std::string& last_interim() const { return last_interim_; }
  const std::optional<std::string>& language() const { return transcript_.language(); }
  SlotNumber current_slot() const { return current_slot_; }
  bool has_reconnected() const { return has_reconnected_; }
  const TriedSlots& tried_slots() { return connector_.rotation().tried(); }

 private:
  // Why a connection is left.
  struct Parting {
    enum Kind { Done, Lost, HandOff };

    Kind kind;
    std::string reason;
  };

  Task<> connect();
  Task<> reconnect(const Parting& parting);
  void forget_service_session();

  Task<Parting> converse();
  std::optional<Parting> read_messages();
  std::optional<Parting> handle(const ServerMessage& message);
  Parting handle(const ServiceFault& fault);
  static std::string reason_for_leaving(const ServiceFault& fault);
  void book_confirmation();
  TranscriptUpdate take_in_text(const ServerMessage& message);
  AnswerState answer_state() const;

  const SpeechService& service_;
  Runtime& runtime_;
  LiveSessionOptions options_;  // with the latest resumption handle
  const Recording& recording_;
  Sender<LiveEvent> events_;
  ServiceContact& contact_;
  std::stop_source hang_up_;
  Wakeup woken_;

  LiveConnector connector_;
  std::unique_ptr<LiveConnection> connection_;
  SlotNumber current_slot_ = 1;
  bool has_reconnected_ = false;

  TranscriptAccumulator transcript_;
  std::string last_interim_;
  std::size_t committed_cursor_ = 0;  // how much audio had been sent at the latest final
  bool input_ended_ = false;
  bool fast_finish_ = false;
};

}  // namespace mirel

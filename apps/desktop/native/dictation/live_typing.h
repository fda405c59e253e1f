#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/base/async.h"
#include "injector/injector.h"

namespace mirel {

// Types one dictation's words into its target while the user is still speaking. A refusal or a
// failure only leaves more for later. For the runtime thread.
class LiveTyping {
 public:
  LiveTyping(Runtime& runtime, Injector& injector, WindowId window, bool shift_enter_newlines);

  // Adds the whole words that two interim texts in a row agree on. It never erases.
  Task<> on_interim(std::string interim);
  // Brings the window in line with all that the service has committed to.
  Task<> on_final(std::string committed);

  // Nothing more is typed, but for `complete`. A job that is already running still ends.
  void close() { closed_ = true; }
  // Waits for that job, then turns what was typed into `text`. False when the text has yet to be
  // inserted: nothing had been typed, or the window could not be brought in line.
  Task<bool> complete(std::string text);

 private:
  using TypingJob = Result<bool> (Injector::*)(const LiveTypingJob&);

  Task<> type_while_open(TypingJob job, std::string text);
  Task<bool> type(TypingJob job, std::string text);

  Runtime& runtime_;
  Injector& injector_;
  const WindowId window_;
  const bool shift_enter_newlines_;
  AsyncMutex typing_;
  bool closed_ = false;
  std::string typed_;
  std::string committed_;
  std::string previous_interim_;
};

}  // namespace mirel

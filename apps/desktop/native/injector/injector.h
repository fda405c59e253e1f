// Gets text into another application, by typing it or by pasting it.
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/result.h"
#include "core/base/time.h"
#include "core/config/app_config.h"
#include "injector/clipboard_keeper.h"
#include "injector/target_app.h"
#include "platform/synthetic_input.h"

namespace mirel {

enum class InsertionKind {
  Inserted,
  CopiedFallback,  // the text is on the clipboard, for the user to paste
  Nothing,         // the text was blank
  Failed,          // the text is neither in the application nor on the clipboard
};

struct InsertionOutcome {
  InsertionKind kind = InsertionKind::Nothing;
  std::string profile_id = "none";
  // Else "direct_unicode", "clipboard_paste", "clipboard_shift_paste" or "copied_fallback".
  std::string strategy = "none";
  std::optional<std::string> target_label;
  std::optional<std::string> message;  // says why, for `CopiedFallback` and `Failed`
};

// Turns what was typed into a window so far into a newer version of the text.
struct LiveTypingJob {
  std::optional<WindowId> window;
  std::string typed;
  std::string text;
  bool shift_enter_newlines = false;
};

// A profile for the executable wins over one for the title, which may name anything.
PasteProfile pick_paste_profile(const AppConfig& config, std::string_view exe_name,
                                std::string_view window_title);

// Callable from any thread but the one that runs the windows. Calls block, and take turns: the keys
// and the clipboard use of two of them never mix.
class Injector {
 public:
  Injector(Foreground& foreground, SyntheticInput& input, Clipboard& clipboard, Clock& clock);

  // Inserts into the window that is in front now. `captured_target` stands in for choosing the
  // profile and the label when that is none, or is the pill.
  InsertionOutcome insert_text(std::string_view text, const AppConfig& config,
                               const std::optional<TargetApp>& captured_target);

  // Each is false, and sends nothing, when the window is not in front or more would have to be
  // erased than the job may: nothing, 120 characters and 240 characters.
  Result<bool> live_type_append_job(const LiveTypingJob& job);
  Result<bool> live_type_revise_job(const LiveTypingJob& job);
  Result<bool> final_type_revise_job(const LiveTypingJob& job);

  Result<> copy_text_to_clipboard(std::string_view text);

  // For quitting: returns when a running insertion has ended and the user's clipboard is back,
  // which it hastens to a fraction of a second. The destructor puts it back too.
  void finish_pending_restore();

 private:
  InsertionOutcome type_or_paste(std::string_view text, bool restore, const PasteProfile& profile);
  InsertionOutcome clipboard_paste(std::string_view text, bool restore,
                                   const PasteProfile& profile);
  Result<bool> retype(const LiveTypingJob& job, std::size_t most_backspaces);

  Foreground& foreground_;
  SyntheticInput& input_;
  Clock& clock_;
  std::mutex turn_;
  ClipboardKeeper clipboard_;
};

}  // namespace mirel

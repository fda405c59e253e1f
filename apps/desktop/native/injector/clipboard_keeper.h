#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

#include "core/base/result.h"
#include "core/base/time.h"
#include "injector/countdown.h"
#include "platform/clipboard.h"

namespace mirel {

using SavedClipboard = std::variant<std::string, ClipboardImage>;

// What the user had on the clipboard, and how to recognise the transcript that took its place.
struct RestoreJob {
  SavedClipboard saved;
  std::string transcript;
  std::uint32_t sequence_number;
};

// Borrows the clipboard for a paste and, on a thread of its own, gives the user's content back once
// the application has had time to read the transcript. It never overwrites what anyone has copied
// in between. For one caller at a time.
class ClipboardKeeper {
 public:
  ClipboardKeeper(Clipboard& clipboard, Clock& clock);
  // Finishes a pending restore.
  ~ClipboardKeeper();

  // With `save`, returns what undoes the write, unless the user had neither text nor a picture
  // there. While an earlier transcript awaits its restore, the user's content is what that saved.
  Result<std::optional<RestoreJob>> write(std::string_view text, bool save);
  void restore_after(Duration delay, RestoreJob job);

  // Cuts the delay down to the shortest that is safe, and waits for the restore.
  void finish_pending_restore();

 private:
  struct Pending {
    RestoreJob job;
    Countdown delay;
  };

  std::optional<SavedClipboard> users_content();
  bool still_holds_transcript(const RestoreJob& job);
  void restore(const RestoreJob& job);
  void clipboard_restore_thread();

  Clipboard& clipboard_;
  Clock& clock_;
  std::mutex mutex_;  // held across each use of the clipboard, so a restore never cuts into one
  std::condition_variable changed_;
  std::optional<Pending> pending_;
  bool closing_ = false;  // a flag rather than a std::stop_token, as in the overlay
  std::thread thread_;
};

}  // namespace mirel

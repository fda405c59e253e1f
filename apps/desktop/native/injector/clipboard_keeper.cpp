/*
 * Puts a transcript on the clipboard and later gives the user's content back. `write` returns the
 * old content as a job, the caller hands that job to `restore_after`, and a thread of this object
 * restores it when the delay is over. At most one restore is pending. One mutex guards it and the
 * use of the clipboard, and the thread releases that mutex while it naps.
 */
#include "injector/clipboard_keeper.h"

#include <algorithm>

#include "core/base/system.h"
#include "injector/log.h"

namespace mirel {
namespace {

// Any sooner, and the application might paste the user's old content instead of the transcript.
constexpr Duration kShortestRestoreDelay = 120ms;
// How soon the sleeping thread notices that its delay was cut or replaced.
constexpr Duration kLongestNap = 40ms;

}  // namespace

ClipboardKeeper::ClipboardKeeper(Clipboard& clipboard, Clock& clock)
    : clipboard_(clipboard), clock_(clock), thread_([this] { clipboard_restore_thread(); }) {}

ClipboardKeeper::~ClipboardKeeper() {
  // Must come before `closing_` is set, since the thread then leaves without restoring anything.
  finish_pending_restore();
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

Result<std::optional<RestoreJob>> ClipboardKeeper::write(std::string_view text, bool save) {
  const std::lock_guard lock(mutex_);
  // Read before the write below replaces it.
  auto saved = save ? users_content() : std::nullopt;
  // A write that fails leaves an earlier transcript where it is, so its restore stays due.
  if (const auto written = clipboard_.write_text(text); !written) {
    return std::unexpected(written.error());
  }
  pending_.reset();
  if (!saved) return std::nullopt;
  return RestoreJob{std::move(*saved), std::string(text), clipboard_.sequence_number()};
}

void ClipboardKeeper::restore_after(Duration delay, RestoreJob job) {
  const std::lock_guard lock(mutex_);
  pending_ = Pending{std::move(job), Countdown(clock_, std::max(delay, kShortestRestoreDelay))};
  changed_.notify_all();
}

void ClipboardKeeper::finish_pending_restore() {
  std::unique_lock lock(mutex_);
  if (pending_) pending_->delay.shorten_to(kShortestRestoreDelay);
  changed_.wait(lock, [this] { return !pending_; });
}

std::optional<SavedClipboard> ClipboardKeeper::users_content() {
  // If the user copied "A" and two transcripts follow closely, the clipboard holds the first
  // transcript by now. The content to save is still "A", which the pending job carries.
  if (pending_ && still_holds_transcript(pending_->job)) return pending_->job.saved;
  if (auto text = clipboard_.read_text()) return std::move(*text);
  if (auto image = clipboard_.read_image()) return std::move(*image);
  return std::nullopt;
}

bool ClipboardKeeper::still_holds_transcript(const RestoreJob& job) {
  if (clipboard_.sequence_number() != job.sequence_number) {
    kInjectorLog.debug("Clipboard modified externally; skipping restore");
    return false;
  }
  // Someone may have copied between our write and the reading of its sequence number.
  if (clipboard_.read_text() != job.transcript) {
    kInjectorLog.debug("Clipboard content changed before restore; skipping");
    return false;
  }
  return true;
}

// Runs on the restore thread, where an escaping exception would end the program. Once it is
// caught, the caller still clears `pending_` and wakes those who wait for that.
void ClipboardKeeper::restore(const RestoreJob& job) try {
  if (!still_holds_transcript(job)) return;
  if (const auto* text = std::get_if<std::string>(&job.saved)) {
    clipboard_.write_text(*text);
  } else {
    clipboard_.write_image(std::get<ClipboardImage>(job.saved));
  }
} catch (const std::exception& exception) {
  kInjectorLog.error("Clipboard restore failed: {}", exception.what());
}

void ClipboardKeeper::clipboard_restore_thread() {
  set_thread_name("mirel-clipboard-restore");
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return pending_ || closing_; });
    if (closing_) return;
    if (pending_->delay.is_over()) {
      restore(pending_->job);
      pending_.reset();
      changed_.notify_all();
    } else {
      const Duration nap = pending_->delay.take_nap(kLongestNap);
      // Unlocked, so that others can write or shorten the delay meanwhile. `pending_` may be gone
      // or replaced afterwards, which is why the loop starts again from its checks.
      lock.unlock();
      clock_.sleep_for(nap);
      lock.lock();
    }
  }
}

}  // namespace mirel

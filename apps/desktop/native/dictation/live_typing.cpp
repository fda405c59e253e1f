/*
 * Keeps a window's text in step with speech that is still being recognised. Interim texts only
 * append to what was typed, final ones may revise it, and each job takes its turn on typing_, so
 * that typed_ matches what the last successful job left in the window.
 */
#include "dictation/live_typing.h"

#include "core/base/text.h"

namespace mirel {
namespace {

// The last word of the shared start may still grow, so it is left out.
std::string_view stable_words(std::string_view previous_interim, std::string_view interim) {
  // For "send the rep" followed by "send the report", the shared start is "send the rep" and "send
  // the" remains. A single shared word gives nothing.
  std::string_view shared = common_prefix(interim, previous_interim);
  while (!shared.empty() && !is_white_space(take_last_character(shared))) continue;
  return shared;
}

}  // namespace

LiveTyping::LiveTyping(Runtime& runtime, Injector& injector, WindowId window,
                       bool shift_enter_newlines)
    : runtime_(runtime),
      injector_(injector),
      window_(window),
      shift_enter_newlines_(shift_enter_newlines),
      typing_(runtime) {}

Task<> LiveTyping::on_interim(std::string interim) {
  // Copied, because the view points into a string that the next line moves or overwrites.
  const std::string stable(stable_words(previous_interim_, interim));
  previous_interim_ = std::move(interim);
  if (stable.empty()) co_return;

  std::string text = committed_.empty() ? stable : committed_ + ' ' + stable;
  // Text that departs from what was typed is skipped here and left to the next final.
  if (text.size() > typed_.size() && text.starts_with(typed_)) {
    co_await type_while_open(&Injector::live_type_append_job, std::move(text));
  }
}

Task<> LiveTyping::on_final(std::string committed) {
  previous_interim_.clear();
  committed_ = trim(committed);
  if (!committed_.empty()) co_await type_while_open(&Injector::live_type_revise_job, committed_);
}

Task<bool> LiveTyping::complete(std::string text) {
  const auto turn = co_await typing_.lock();
  if (typed_.empty()) co_return false;
  co_return co_await type(&Injector::final_type_revise_job, std::move(text));
}

Task<> LiveTyping::type_while_open(TypingJob job, std::string text) {
  const auto turn = co_await typing_.lock();
  // Checked after the wait, so a job that was queued when close() came is dropped.
  if (!closed_) co_await type(job, std::move(text));
}

Task<bool> LiveTyping::type(TypingJob job, std::string text) {
  LiveTypingJob revision{window_, typed_, std::move(text), shift_enter_newlines_};
  try {
    const auto applied =
        co_await run_blocking(runtime_, [&] { return (injector_.*job)(revision); });
    if (!applied.value_or(false)) co_return false;
  } catch (const std::exception&) {
    co_return false;
  }
  // Updated on success only; after a failure the next job still starts from the old text.
  typed_ = std::move(revision.text);
  co_return true;
}

}  // namespace mirel

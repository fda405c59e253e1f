#include "injector/injector.h"

#include <algorithm>

#include "core/base/text.h"
#include "core/config/paste_profile.h"
#include "injector/keystrokes.h"
#include "injector/log.h"

namespace mirel {
namespace {

// Erasing blindly is a risk that grows with the count: the user may have moved the caret.
constexpr std::size_t kMostLiveBackspaces = 120;
constexpr std::size_t kMostFinalBackspaces = 240;

// The settings hold any 64-bit number, which need not fit a `Duration`.
Duration delay_of(std::uint64_t milliseconds) {
  return 1ms * std::min<std::uint64_t>(milliseconds, Duration::max() / 1ms);
}

bool is_pill(const TargetApp& target) {
  return equals_ignoring_ascii_case(target.window_title, "Vendaro HUD") ||
         equals_ignoring_ascii_case(target.window_title, "Mirel HUD");
}

std::optional<std::string> label_of(const std::optional<TargetApp>& target) {
  return target ? std::optional(target->label) : std::nullopt;
}

InsertionOutcome inserted_by(std::string strategy) {
  return {.kind = InsertionKind::Inserted, .strategy = std::move(strategy)};
}

InsertionOutcome left_on_clipboard(std::string_view reason) {
  return {.kind = InsertionKind::CopiedFallback,
          .strategy = "copied_fallback",
          .message =
              fmt::format("Transcript copied to clipboard ({}). Press paste to insert.", reason)};
}

InsertionOutcome not_even_copied(std::string_view reason) {
  return {.kind = InsertionKind::Failed,
          .message = fmt::format("Failed to write transcript to clipboard: {}", reason)};
}

}  // namespace

PasteProfile pick_paste_profile(const AppConfig& config, std::string_view exe_name,
                                std::string_view window_title) {
  for (const std::string_view name : {trim(exe_name), trim(window_title)}) {
    PasteProfile profile = resolve_paste_profile(config, name);
    if (profile.id != kFallbackProfileId) return profile;
  }
  const std::string both = fmt::format("{} {}", trim(exe_name), trim(window_title));
  return resolve_paste_profile(config, trim(both));
}

Injector::Injector(Foreground& foreground, SyntheticInput& input, Clipboard& clipboard,
                   Clock& clock)
    : foreground_(foreground), input_(input), clock_(clock), clipboard_(clipboard, clock) {}

InsertionOutcome Injector::insert_text(std::string_view text, const AppConfig& config,
                                       const std::optional<TargetApp>& captured_target) {
  if (is_blank(text)) return {.target_label = label_of(captured_target)};

  const std::lock_guard turn(turn_);
  std::optional<TargetApp> target = detect_target_app(foreground_);
  if (!target || is_pill(*target)) target = captured_target;
  const TargetApp app = target.value_or(TargetApp{});
  const PasteProfile profile = pick_paste_profile(config, app.exe_name, app.window_title);

  InsertionOutcome outcome = type_or_paste(text, config.restore_clipboard, profile);
  outcome.profile_id = profile.id;
  outcome.target_label = label_of(target);
  return outcome;
}

InsertionOutcome Injector::type_or_paste(std::string_view text, bool restore,
                                         const PasteProfile& profile) {
  if (profile.strategy == PasteStrategy::DirectUnicode) {
    wait_for_modifiers_released(input_, clock_);
    const auto typed = backspace_and_type(input_, {.suffix = text}, profile.shift_enter_newlines);
    if (typed) return inserted_by("direct_unicode");
    kInjectorLog.warn("DirectUnicode injection failed ({}); falling back to ClipboardPaste",
                      typed.error());
  }
  return clipboard_paste(text, restore, profile);
}

InsertionOutcome Injector::clipboard_paste(std::string_view text, bool restore,
                                           const PasteProfile& profile) {
  auto restore_job = clipboard_.write(text, restore);
  if (!restore_job) return not_even_copied(restore_job.error());

  wait_for_modifiers_released(input_, clock_);
  if (profile.pre_paste_delay_ms > 0) clock_.sleep_for(delay_of(profile.pre_paste_delay_ms));
  if (const auto pasted = send_paste_chord(input_, profile.use_shift_paste); !pasted) {
    kInjectorLog.warn("OS paste chord failed ({}); keeping transcript on clipboard",
                      pasted.error());
    return left_on_clipboard(pasted.error());
  }

  if (*restore_job) {
    clipboard_.restore_after(delay_of(profile.restore_delay_ms), std::move(**restore_job));
  }
  return inserted_by(profile.use_shift_paste ? "clipboard_shift_paste" : "clipboard_paste");
}

Result<bool> Injector::live_type_append_job(const LiveTypingJob& job) { return retype(job, 0); }

Result<bool> Injector::live_type_revise_job(const LiveTypingJob& job) {
  return retype(job, kMostLiveBackspaces);
}

Result<bool> Injector::final_type_revise_job(const LiveTypingJob& job) {
  return retype(job, kMostFinalBackspaces);
}

Result<bool> Injector::retype(const LiveTypingJob& job, std::size_t most_backspaces) {
  const std::lock_guard turn(turn_);
  if (!job.window || foreground_.foreground_window() != job.window) return false;
  const TypingDelta delta = typing_delta(job.typed, job.text);
  if (delta.backspaces > most_backspaces) return false;
  const auto typed = backspace_and_type(input_, delta, job.shift_enter_newlines);
  if (!typed) return std::unexpected(typed.error());
  return true;
}

Result<> Injector::copy_text_to_clipboard(std::string_view text) {
  const std::lock_guard turn(turn_);
  const auto written = clipboard_.write(text, false);
  if (!written) return failure("Failed to write clipboard: {}", written.error());
  return {};
}

void Injector::finish_pending_restore() {
  const std::lock_guard turn(turn_);
  clipboard_.finish_pending_restore();
}

}  // namespace mirel

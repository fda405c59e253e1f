#include "core/config/app_config.h"

#include <algorithm>
#include <unordered_set>

#include "core/base/text.h"

namespace mirel {
namespace {

constexpr std::uint32_t kLongestIntervalMinutes = 24 * 60;
constexpr std::uint32_t kMostRequestsPerKeyPerDay = 25;
constexpr std::uint64_t kSmallestVocabulary = 10;

std::vector<std::string> tidy_vocabulary(const std::vector<std::string>& terms,
                                         std::uint64_t limit) {
  std::vector<std::string> kept;
  std::unordered_set<std::string> seen;
  for (const std::string& given : terms) {
    if (kept.size() == limit) break;
    const std::string_view term = trim(given);
    if (!term.empty() && seen.insert(ascii_lower(term)).second) kept.emplace_back(term);
  }
  return kept;
}

}  // namespace

std::vector<PasteProfile> default_paste_profiles() {
  return {
      {.id = "whatsapp",
       .app_name = "WhatsApp",
       .match_patterns = {"whatsapp"},
       .strategy = PasteStrategy::ClipboardPaste,
       .pre_paste_delay_ms = 60,
       .restore_delay_ms = 580,
       .shift_enter_newlines = true},
      {.id = "instagram",
       .app_name = "Instagram",
       .match_patterns = {"instagram"},
       .strategy = PasteStrategy::ClipboardPaste,
       .pre_paste_delay_ms = 45,
       .restore_delay_ms = 460,
       .shift_enter_newlines = true},
      {.id = "claude",
       .app_name = "Claude Desktop / Web",
       .match_patterns = {"claude", "anthropic"},
       .strategy = PasteStrategy::ClipboardPaste,
       .pre_paste_delay_ms = 40,
       .restore_delay_ms = 420,
       .shift_enter_newlines = true},
      {.id = "terminals",
       .app_name = "Terminals (Windows Terminal / iTerm / GNOME)",
       .match_patterns = {"windowsterminal", "wt.exe", "cmd.exe", "powershell", "pwsh", "alacritty",
                          "kitty", "wezterm", "gnome-terminal", "konsole", "iterm", "terminal"},
       .strategy = PasteStrategy::ClipboardPaste,
       .pre_paste_delay_ms = 40,
       .restore_delay_ms = 420,
       .use_shift_paste = true},
      {.id = "vscode",
       .app_name = "VS Code / Editors",
       .match_patterns = {"code.exe", "code", "cursor", "zed"},
       .strategy = PasteStrategy::ClipboardPaste,
       .pre_paste_delay_ms = 35,
       .restore_delay_ms = 380},
  };
}

void normalize_app_config(AppConfig& config) {
  HydrogenVocabConfig& learner = config.hydrogen_vocab;
  learner.interval_minutes = std::clamp(learner.interval_minutes, 1u, kLongestIntervalMinutes);
  learner.max_requests_per_key_per_day =
      std::clamp(learner.max_requests_per_key_per_day, 1u, kMostRequestsPerKeyPerDay);
  learner.max_vocabulary_size =
      std::clamp(learner.max_vocabulary_size, kSmallestVocabulary, kLargestVocabulary);
  config.custom_vocabulary = tidy_vocabulary(config.custom_vocabulary, learner.max_vocabulary_size);
  if (config.paste_profiles.empty()) config.paste_profiles = default_paste_profiles();
}

}  // namespace mirel

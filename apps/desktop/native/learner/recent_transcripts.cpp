/*
 * Both functions share one pass over the entries, which copies the transcripts that are not blank
 * and stops at the first entry that is too old or once enough are held.
 */
#include "learner/recent_transcripts.h"

#include "core/base/text.h"

namespace mirel {
namespace {

RecentTranscripts collect(const std::vector<VaultEntry>& entries, UtcTime since, std::size_t most) {
  RecentTranscripts recent;
  for (const VaultEntry& entry : entries) {
    // An entry made exactly at `since` is left out, and blank entries do not count towards `most`.
    if (entry.created_at <= since || recent.texts.size() == most) break;
    if (is_blank(entry.transcript)) continue;
    if (recent.texts.empty()) recent.newest = entry.created_at;
    recent.texts.push_back(entry.transcript);
  }
  return recent;
}

}  // namespace

RecentTranscripts entries_with_text_since(const std::vector<VaultEntry>& entries, UtcTime since) {
  return collect(entries, since, entries.size());
}

RecentTranscripts entries_with_text(const std::vector<VaultEntry>& entries, std::size_t most) {
  return collect(entries, UtcTime::min(), most);
}

}  // namespace mirel

#include "core/audio_vault/audio_vault.h"

#include <algorithm>

#include "core/base/records.h"
#include "core/base/text.h"

namespace mirel {
namespace {

using namespace std::string_view_literals;

constexpr char kRecordingsFolder[] = "recordings";
// Much longer and the cutoff would lie before the earliest `UtcTime`.
constexpr std::uint32_t kLongestRetentionDays = 100'000;

struct VaultIndex {
  std::vector<VaultEntry> entries;
};

constexpr auto json_form(Of<VaultIndex>) {
  return record("VaultIndex", member("entries", &VaultIndex::entries));
}

// Windows opens a device, not a file, for these names in any folder, whatever follows the first
// dot and whatever the case.
constexpr std::string_view kWindowsDeviceNames[]{
    "CON",  "PRN",  "AUX",  "NUL",  "CONIN$", "CONOUT$", "COM0", "COM1", "COM2", "COM3", "COM4",
    "COM5", "COM6", "COM7", "COM8", "COM9",   "COM¹",    "COM²", "COM³", "LPT0", "LPT1", "LPT2",
    "LPT3", "LPT4", "LPT5", "LPT6", "LPT7",   "LPT8",    "LPT9", "LPT¹", "LPT²", "LPT³"};

bool names_a_windows_device(std::string_view name) {
  std::string_view stem = name.substr(0, name.find('.'));
  while (stem.ends_with(' ')) stem.remove_suffix(1);
  return std::ranges::any_of(kWindowsDeviceNames, [&](std::string_view device) {
    return equals_ignoring_ascii_case(stem, device);
  });
}

// On either system. Windows drops dots and blanks from the end of a name, so ".. " is "..".
bool is_plain_file_name(std::string_view name) {
  return !name.empty() && name.find_first_of("/\\:\0"sv) == name.npos && !name.ends_with('.') &&
         !name.ends_with(' ') && !names_a_windows_device(name);
}

// Windows does not tell "É.wav" from "é.wav", so neither may the vault when it deletes audio.
bool is_named_by_any(std::string_view filename, const std::vector<VaultEntry>& entries) {
  return std::ranges::any_of(entries, [&](const VaultEntry& entry) {
    return equals_as_windows_file_names(entry.wav_filename, filename);
  });
}

void sort_newest_first(std::vector<VaultEntry>& entries) {
  if (std::ranges::is_sorted(entries, std::greater(), &VaultEntry::created_at)) return;
  std::ranges::stable_sort(entries, std::greater(), &VaultEntry::created_at);
}

}  // namespace

CoreResult<std::shared_ptr<AudioVault>> open_audio_vault(const fs::path& root) {
  const auto created = create_folders(root / kRecordingsFolder);
  if (!created) return std::unexpected(created.error());
  return std::make_shared<AudioVault>(root);
}

AudioVault::AudioVault(const fs::path& root)
    : index_path_(root / "vault.json"), recordings_folder_(root / kRecordingsFolder) {}

RecordingPath AudioVault::new_recording_path(std::string_view recording_id) const {
  const std::string filename = fmt::format("{}.wav", recording_id);
  return {filename, recordings_folder_ / path_from_utf8(filename)};
}

CoreResult<fs::path> AudioVault::recording_path(std::string_view filename) const {
  if (!is_plain_file_name(filename)) {
    return core_failure(CoreError::AudioVault,
                        fmt::format("'{}' is not the name of a recording", filename));
  }
  return recordings_folder_ / path_from_utf8(filename);
}

CoreResult<VaultEntries> AudioVault::load_vault_index() {
  const std::lock_guard lock(mutex_);
  return current_entries();
}

CoreResult<std::optional<VaultEntry>> AudioVault::find_vault_entry(std::string_view id) {
  const auto entries = load_vault_index();
  if (!entries) return std::unexpected(entries.error());
  const auto found = std::ranges::find(**entries, id, &VaultEntry::id);
  if (found == (*entries)->end()) return std::nullopt;
  return *found;
}

CoreResult<> AudioVault::upsert_vault_entry(VaultEntry entry) {
  const std::lock_guard lock(mutex_);
  if (const auto current = current_entries(); !current) return std::unexpected(current.error());

  std::vector<VaultEntry>& entries = entries_to_change();
  const auto stored = std::ranges::find(entries, entry.id, &VaultEntry::id);
  if (stored == entries.end()) {
    entries.insert(entries.begin(), std::move(entry));
  } else {
    *stored = std::move(entry);
  }
  return save_held_entries();
}

CoreResult<std::optional<VaultEntry>> AudioVault::update_vault_entry(
    std::string_view id, const std::function<void(VaultEntry&)>& change) {
  const std::lock_guard lock(mutex_);
  const auto current = current_entries();
  if (!current) return std::unexpected(current.error());

  std::vector<VaultEntry> entries = **current;
  const auto stored = std::ranges::find(entries, id, &VaultEntry::id);
  if (stored == entries.end()) return std::nullopt;
  VaultEntry changed = *stored;
  change(changed);
  if (changed == *stored) return changed;
  *stored = changed;
  if (auto saved = save_vault_index(std::move(entries)); !saved) {
    return std::unexpected(saved.error());
  }
  return changed;
}

CoreResult<bool> AudioVault::remove_vault_entry(std::string_view id) {
  const auto removed = remove_where([&](const VaultEntry& entry) { return entry.id == id; });
  if (!removed) return std::unexpected(removed.error());
  return *removed > 0;
}

CoreResult<std::size_t> AudioVault::apply_vault_retention(std::uint32_t days, UtcTime now) {
  if (days == 0 || days > kLongestRetentionDays) return 0;
  const UtcTime cutoff = now - std::chrono::days(days);
  return remove_where([&](const VaultEntry& entry) { return entry.created_at < cutoff; });
}

CoreResult<std::size_t> AudioVault::remove_where(
    const std::function<bool(const VaultEntry&)>& is_unwanted) {
  const std::lock_guard lock(mutex_);
  const auto current = current_entries();
  if (!current) return std::unexpected(current.error());

  std::vector<VaultEntry> kept;
  std::vector<VaultEntry> removed;
  std::ranges::partition_copy(**current, std::back_inserter(removed), std::back_inserter(kept),
                              is_unwanted);
  if (removed.empty()) return 0;
  // Two entries may name one file (a hand-edited index): the one that stays keeps its audio.
  std::vector<std::string> unneeded_audio;
  for (const VaultEntry& entry : removed) {
    if (!is_named_by_any(entry.wav_filename, kept)) unneeded_audio.push_back(entry.wav_filename);
  }
  // The index goes first: if it cannot be saved, its entries must still have their audio.
  if (auto saved = save_vault_index(std::move(kept)); !saved) return std::unexpected(saved.error());
  for (const std::string& filename : unneeded_audio) delete_recording(filename);
  return removed.size();
}

void AudioVault::delete_recording(std::string_view filename) const {
  std::error_code ignored;
  if (const auto path = recording_path(filename)) fs::remove(*path, ignored);
}

CoreResult<VaultEntries> AudioVault::current_entries() {
  const auto stamp = index_stamp();
  if (!stamp || stamp != stamp_of_entries_) {
    auto index = load_json_file<VaultIndex>(index_path_);
    if (!index) return std::unexpected(index.error());
    remember(std::move(index->entries), stamp);
  }
  return lend_entries();
}

VaultEntries AudioVault::lend_entries() {
  held_->lent.fetch_add(1, std::memory_order_relaxed);
  return VaultEntries(&held_->entries, [held = held_](const std::vector<VaultEntry>*) {
    held->lent.fetch_sub(1, std::memory_order_release);
  });
}

// Nearly always nobody else holds the list, and a copy for each new recording would allocate the
// texts of every entry anew, scattered among what the save allocates, so that the heap would keep
// more memory with each recording.
std::vector<VaultEntry>& AudioVault::entries_to_change() {
  if (held_->lent.load(std::memory_order_acquire) > 0) {
    held_ = std::make_shared<HeldList>(held_->entries);
  }
  return held_->entries;
}

CoreResult<> AudioVault::save_vault_index(std::vector<VaultEntry> entries) {
  remember(std::move(entries), std::nullopt);
  return save_held_entries();
}

CoreResult<> AudioVault::save_held_entries() {
  std::vector<VaultEntry>& entries = held_->entries;
  sort_newest_first(entries);
  VaultIndex index{std::move(entries)};
  auto saved = save_json_file(index, index_path_);
  entries = std::move(index.entries);
  // A failed save left the file as it was, and the next read takes the list from there again.
  stamp_of_entries_ = saved ? index_stamp() : std::nullopt;
  return saved;
}

void AudioVault::remember(std::vector<VaultEntry> entries, std::optional<FileStamp> stamp) {
  sort_newest_first(entries);
  held_ = std::make_shared<HeldList>(std::move(entries));
  stamp_of_entries_ = stamp;
}

std::optional<AudioVault::FileStamp> AudioVault::index_stamp() const {
  std::error_code no_time;
  std::error_code no_size;
  const FileStamp stamp{fs::last_write_time(index_path_, no_time),
                        fs::file_size(index_path_, no_size)};
  return no_time || no_size ? std::nullopt : std::optional(stamp);
}

}  // namespace mirel

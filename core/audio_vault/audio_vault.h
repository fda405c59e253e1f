// The history of dictations: a WAV file for each in recordings/, and their entries in vault.json.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "core/audio_vault/vault_entry.h"
#include "core/base/files.h"

namespace mirel {

// All entries at one moment, newest first. Never null, and no later change touches it.
using VaultEntries = std::shared_ptr<const std::vector<VaultEntry>>;

struct RecordingPath {
  std::string filename;
  fs::path path;
};

// Any thread may call. The two path functions touch no file; the others wait for the disk and for
// each other, and fail with `Io` or `Json`. An index that cannot be read is never overwritten.
class AudioVault {
 public:
  explicit AudioVault(const fs::path& root);

  RecordingPath new_recording_path(std::string_view recording_id) const;
  // Fails with `AudioVault` for a name that could lead out of the recordings folder.
  CoreResult<fs::path> recording_path(std::string_view filename) const;

  // Cheap while vault.json is as the vault last saw it.
  CoreResult<VaultEntries> load_vault_index();
  CoreResult<std::optional<VaultEntry>> find_vault_entry(std::string_view id);

  // Adds the entry, or replaces the one with its id.
  CoreResult<> upsert_vault_entry(VaultEntry entry);
  // The entry as `change` left it; nothing, and no change, when the id is not or no longer there.
  CoreResult<std::optional<VaultEntry>> update_vault_entry(
      std::string_view id, const std::function<void(VaultEntry&)>& change);

  // These two also delete the recordings, and say whether or how many entries went.
  CoreResult<bool> remove_vault_entry(std::string_view id);
  // 0 days keeps everything.
  CoreResult<std::size_t> apply_vault_retention(std::uint32_t days, UtcTime now);

 private:
  // The list that the vault keeps, and how many of the lists that it handed out are still held.
  // The last holder's release is ordered before the vault's acquire, so once nobody holds the list
  // every read of it is over, and the vault may change it in place.
  struct HeldList {
    std::vector<VaultEntry> entries;
    std::atomic<std::size_t> lent = 0;
  };

  struct FileStamp {
    fs::file_time_type modified;
    std::uintmax_t size = 0;

    bool operator==(const FileStamp&) const = default;
  };

  CoreResult<std::size_t> remove_where(const std::function<bool(const VaultEntry&)>& is_unwanted);
  void delete_recording(std::string_view filename) const;

  // For the holder of `mutex_`.
  CoreResult<VaultEntries> current_entries();
  VaultEntries lend_entries();
  // Copies the list first if anybody else holds it.
  std::vector<VaultEntry>& entries_to_change();
  CoreResult<> save_vault_index(std::vector<VaultEntry> entries);
  // Saves the held list, which nobody else holds.
  CoreResult<> save_held_entries();
  void remember(std::vector<VaultEntry> entries, std::optional<FileStamp> stamp);
  std::optional<FileStamp> index_stamp() const;

  const fs::path index_path_;
  const fs::path recordings_folder_;
  std::mutex mutex_;
  // Lent as `VaultEntries`, and changed in place only while none of them is held.
  std::shared_ptr<HeldList> held_;
  std::optional<FileStamp> stamp_of_entries_;
};

// Creates the vault's folders when they are missing. Fails with `Io`.
CoreResult<std::shared_ptr<AudioVault>> open_audio_vault(const fs::path& root);

}  // namespace mirel

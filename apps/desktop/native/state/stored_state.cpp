#include "state/stored_state.h"

#include "core/base/json_document.h"
#include "core/config/config_file.h"

namespace mirel {
namespace {

// Installations from before this version rotated their keys without the user having asked for it.
constexpr std::uint64_t kFirstSchemaWithPriorityRotation = 3;

// The version as it stands in the file, which loading does not tell; 0 when there is none.
std::uint64_t raw_schema_version(const fs::path& config_path) {
  const auto text = read_text_file(config_path);
  if (!text) return 0;
  const auto document = JsonDocument::parse(*text);
  const auto version = document ? document->root().find("schemaVersion") : std::nullopt;
  return version ? version->unsigned_integer().value_or(0) : 0;
}

}  // namespace

Result<StoredState> load_stored_state(const fs::path& data_dir, UtcTime now) {
  if (const auto created = create_private_folder(data_dir); !created) {
    return failure("Failed to create data directory {}: {}", path_to_utf8(data_dir),
                   created.error().detail);
  }
  const DataPaths paths{data_dir};
  const bool first_run = !path_exists(paths.config_path);
  const std::uint64_t version = first_run ? kSchemaVersion : raw_schema_version(paths.config_path);

  // Writing back and pruning may fail: the next start tries again, and this one can do without.
  auto config = load_config(paths.config_path);
  if (!config) return failure_from("Failed to load config", config);
  if (first_run || version < kSchemaVersion) save_config_file(*config, paths.config_path);

  auto pool = load_key_pool(paths.keys_path);
  if (!pool) return failure_from("Failed to load API key pool", pool);
  if (version < kFirstSchemaWithPriorityRotation && pool->strategy != RotationStrategy::Priority) {
    pool->strategy = RotationStrategy::Priority;
    save_key_pool(*pool, paths.keys_path);
  }

  const auto vault = open_audio_vault(paths.vault_root);
  if (!vault) return failure_from("Failed to initialize Audio Vault", vault);
  (*vault)->apply_vault_retention(config->audio_vault_retention_days, now);

  return StoredState{.paths = paths,
                     .first_run = first_run,
                     .config = std::move(*config),
                     .key_pool = std::move(*pool),
                     .audio_vault = *vault};
}

}  // namespace mirel

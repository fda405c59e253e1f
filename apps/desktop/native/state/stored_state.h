// What the data folder holds when the program starts.
#pragma once

#include <memory>

#include "core/audio_vault/audio_vault.h"
#include "core/base/files.h"
#include "core/config/app_config.h"
#include "core/key_pool/key_pool.h"

namespace mirel {

struct DataPaths {
  fs::path data_dir;
  fs::path config_path = data_dir / "config.json";
  fs::path keys_path = data_dir / "keys.json";
  fs::path hydrogen_state_path = data_dir / "hydrogen_vocab.json";
  fs::path vault_root = data_dir / "vault";
};

struct StoredState {
  DataPaths paths;
  bool first_run = false;  // there was no config.json
  AppConfig config;
  ApiKeyPool key_pool;
  std::shared_ptr<AudioVault> audio_vault;
};

// Creates the folder, brings files of older versions up to date and prunes the vault. Settings or
// keys that cannot be read are an error rather than a reason to start afresh and overwrite them.
Result<StoredState> load_stored_state(const fs::path& data_dir, UtcTime now);

}  // namespace mirel

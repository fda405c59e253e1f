// What a long history costs. Budget: one more entry among 10,000 within 200 ms, growing linearly.

#include <benchmark/benchmark.h>

#include "core/audio_vault/audio_vault.h"
#include "core/base/records.h"
#include "tests/support/temp_dir.h"

namespace mirel {
namespace {

VaultEntry typical_entry(std::int64_t number) {
  const std::string id = fmt::format("{:08x}-0000-4000-8000-000000000000", number);
  return {.id = id,
          .created_at = UtcTime(number * 60'000'000'123ns),
          .wav_filename = id + ".wav",
          .duration_ms = 7400,
          .rms_dbfs = -23.456f,
          .transcript =
              "Please send me the notes of this morning's meeting before lunch, "
              "আমি বিকেলে সেগুলো দেখে তোমাকে জানাব।",
          .detected_language = "en",
          .target_app = "notes.exe — Notes",
          .target_app_icon = "notes.exe",
          .insertion_status = "Inserted",
          .api_key_slot = 1,
          .word_count = 17};
}

void write_history(const TempDir& dir, std::int64_t count) {
  std::vector<VaultEntry> entries;
  for (std::int64_t number = count; number > 0; --number) entries.push_back(typical_entry(number));
  dir.write("vault.json",
            fmt::format(R"({{"entries": {}}})", to_json(entries, JsonWriter::Pretty)));
}

// After every dictation: the entry is stored, and the pages are sent the new list.
void vault_store_and_list(benchmark::State& state) {
  const TempDir dir;
  write_history(dir, state.range());
  AudioVault vault(dir.path());
  vault.load_vault_index().value();
  std::int64_t number = state.range();
  for (auto _ : state) {
    vault.upsert_vault_entry(typical_entry(++number)).value();
    benchmark::DoNotOptimize(to_json(*vault.load_vault_index().value()));
  }
}
BENCHMARK(vault_store_and_list)->Arg(10'000)->Arg(20'000)->Iterations(20)->UseRealTime();

}  // namespace
}  // namespace mirel

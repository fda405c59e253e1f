#include "app/retranscription.h"

#include "app/vault_commands.h"
#include "core/audio_vault/wav_format.h"
#include "core/base/async.h"
#include "core/base/text.h"
#include "core/config/snippets.h"
#include "core/live_client/buffer_transcription.h"

namespace mirel {
namespace {

Result<fs::path> find_recording(AudioVault& vault, std::string_view id) {
  const auto entry = require_vault_entry(vault, id);
  if (!entry) return std::unexpected(entry.error());
  auto path = vault.recording_path(entry->wav_filename);
  if (!path) return std::unexpected(core_error_text(path.error()));
  if (!path_exists(*path)) return failure("WAV recording missing at {}", path_to_utf8(*path));
  return std::move(*path);
}

Task<CoreResult<BufferTranscript>> transcribe_file(const SpeechService& speech,
                                                   const fs::path& path, const AppConfig& config) {
  const auto audio = co_await run_blocking(speech.runtime, [&] { return read_wav_pcm(path); });
  if (!audio) co_return std::unexpected(audio.error());
  // To the service any other format would be noise.
  if (audio->format != WavFormat{}) {
    co_return core_failure(CoreError::AudioVault,
                           fmt::format("{} is not 16 kHz mono 16-bit PCM", path_to_utf8(path)));
  }
  const LiveSessionOptions options = live_session_options(config);
  const BufferJob job{.pcm = audio->samples, .options = options};
  co_return co_await transcribe_with_key_pool(speech, job);
}

// A connection that drops also ends in an empty text, so that is no proof of silence.
bool would_lose_text(const VaultEntry& entry, const BufferTranscript& heard) {
  return is_blank(heard.text) && !is_blank(entry.transcript);
}

void apply_retranscription(VaultEntry& entry, const BufferTranscript& heard,
                           const AppConfig& config) {
  entry.transcript = apply_snippets(config, trim(heard.text));
  entry.word_count = count_words(entry.transcript);
  if (heard.language) entry.detected_language = heard.language;
  entry.mode = config.transcription_mode;
  entry.api_key_slot = heard.slot;
  entry.session_recovered = true;
}

Result<VaultEntry> store_transcript(AppState& state, std::string_view id,
                                    const BufferTranscript& heard, const AppConfig& config) {
  const auto stored = state.audio_vault->update_vault_entry(id, [&](VaultEntry& entry) {
    if (!would_lose_text(entry, heard)) apply_retranscription(entry, heard, config);
  });
  if (!stored) return failure_from("Failed to update Audio Vault entry", stored);

  const std::optional<VaultEntry>& entry = *stored;
  const bool has_changed = entry && !would_lose_text(*entry, heard);
  if (has_changed) state.emit_vault_updated();
  state.emit_keys_updated();
  if (!entry) return vault_entry_not_found(id);
  if (!has_changed) return failure("No speech");
  return *entry;
}

}  // namespace

Task<Result<VaultEntry>> retranscribe_vault_entry(AppState& state, const SpeechService& speech,
                                                  std::string id) {
  const auto path =
      co_await run_blocking(speech.runtime, [&] { return find_recording(*state.audio_vault, id); });
  if (!path) co_return std::unexpected(path.error());

  const AppConfig config = state.settings.current_config();
  const auto heard = co_await transcribe_file(speech, *path, config);
  if (!heard) {
    state.emit_keys_updated();
    co_return std::unexpected(core_error_text(heard.error()));
  }
  co_return co_await run_blocking(speech.runtime,
                                  [&] { return store_transcript(state, id, *heard, config); });
}

}  // namespace mirel

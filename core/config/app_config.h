// The settings of an installation. `AppConfig{}` holds the defaults; `to_json` and `from_json`
// (core/base/records.h) give the form that config.json and the pages share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/json_form.h"

namespace mirel {

inline constexpr std::uint32_t kSchemaVersion = 5;
inline constexpr std::uint64_t kLargestVocabulary = 1000;

enum class PasteStrategy { AutoDetect, ClipboardPaste, DirectUnicode };
enum class PillPosition { BottomCenter, TopCenter, BottomRight };
enum class AppTheme { System, Light, Dark };
enum class PillSize { Micro, Compact, Standard };
enum class LiveTypingMode { Off, LiveSmart, LiveDirect };
enum class TranscriptionMode { Smart, Verbatim };
// Who marks the start and end of speech: this program, or the service.
enum class VadMode { Manual, Auto };

enum class HudStyle {
  LiquidMinimal,
  AuraRibbon,
  CompactPulse,
  PrismWave,
  OrbitalDots,
  MercuryDrop,
  AuroraVeil,
  PulseRing,
  ZenLine,
  VelvetBars,
  EmberSpark,
  CrystalEq,
};

struct TextSnippet {
  std::string trigger;
  std::string replacement;

  bool operator==(const TextSnippet&) const = default;
};

// How text gets into the applications whose name or title holds one of `match_patterns`.
struct PasteProfile {
  std::string id;
  std::string app_name;
  std::vector<std::string> match_patterns;
  PasteStrategy strategy = PasteStrategy::AutoDetect;
  std::uint64_t pre_paste_delay_ms = 0;
  std::uint64_t restore_delay_ms = 0;
  bool use_shift_paste = false;
  bool shift_enter_newlines = false;

  bool operator==(const PasteProfile&) const = default;
};

std::vector<PasteProfile> default_paste_profiles();

struct HydrogenVocabConfig {
  bool enabled = false;
  std::uint32_t interval_minutes = 12;
  std::uint32_t max_requests_per_key_per_day = 20;
  std::uint64_t max_vocabulary_size = kLargestVocabulary;

  bool operator==(const HydrogenVocabConfig&) const = default;
};

struct AppConfig {
  std::uint32_t schema_version = kSchemaVersion;
  std::string push_to_talk_shortcut = "Right Alt";
  std::string toggle_shortcut = "Right Ctrl+Right Alt";
  std::optional<std::string> microphone_device;  // the system's default when there is none
  TranscriptionMode transcription_mode = TranscriptionMode::Smart;
  VadMode vad_mode = VadMode::Auto;
  std::vector<std::string> language_codes;
  std::vector<std::string> custom_vocabulary{"Mirel", "Gemini", "WhatsApp", "Instagram", "Claude"};
  std::vector<TextSnippet> snippets{{"my email", ""}};
  std::vector<PasteProfile> paste_profiles = default_paste_profiles();
  PasteStrategy default_paste_strategy = PasteStrategy::AutoDetect;
  bool restore_clipboard = true;
  bool launch_at_startup = true;
  bool show_tray_notifications = false;
  PillPosition pill_position = PillPosition::TopCenter;
  HudStyle hud_style = HudStyle::LiquidMinimal;
  PillSize pill_size = PillSize::Compact;
  bool show_interim_caption = false;
  bool keep_idle_pill_docked = true;
  bool sound_effects_enabled = true;
  LiveTypingMode live_typing_mode = LiveTypingMode::Off;
  std::uint32_t audio_vault_retention_days = 30;  // 0 keeps every recording
  AppTheme theme = AppTheme::System;
  bool bangla_phonetic_enabled = true;
  HydrogenVocabConfig hydrogen_vocab;

  bool operator==(const AppConfig&) const = default;
};

// Brings the learner's numbers into range, tidies the vocabulary (trimmed, no blanks, no repeats,
// within its limit) and refills an empty list of paste profiles. Doing it twice changes nothing.
void normalize_app_config(AppConfig& config);

constexpr auto json_form(Of<PasteStrategy>) {
  using enum PasteStrategy;
  return names<PasteStrategy>({{"auto_detect", AutoDetect},
                               {"clipboard_paste", ClipboardPaste},
                               {"direct_unicode", DirectUnicode}});
}

constexpr auto json_form(Of<PillPosition>) {
  using enum PillPosition;
  return names<PillPosition>(
      {{"bottom_center", BottomCenter}, {"top_center", TopCenter}, {"bottom_right", BottomRight}});
}

constexpr auto json_form(Of<AppTheme>) {
  using enum AppTheme;
  return names<AppTheme>({{"system", System}, {"light", Light}, {"dark", Dark}});
}

constexpr auto json_form(Of<PillSize>) {
  using enum PillSize;
  return names<PillSize>({{"micro", Micro}, {"compact", Compact}, {"standard", Standard}});
}

constexpr auto json_form(Of<LiveTypingMode>) {
  using enum LiveTypingMode;
  return names<LiveTypingMode>(
      {{"off", Off}, {"live_smart", LiveSmart}, {"live_direct", LiveDirect}});
}

constexpr auto json_form(Of<TranscriptionMode>) {
  using enum TranscriptionMode;
  return names<TranscriptionMode>({{"SMART", Smart}, {"VERBATIM", Verbatim}});
}

constexpr auto json_form(Of<VadMode>) {
  return names<VadMode>({{"manual", VadMode::Manual}, {"auto", VadMode::Auto}});
}

constexpr auto json_form(Of<HudStyle>) {
  using enum HudStyle;
  return names<HudStyle>({{"liquid_minimal", LiquidMinimal},
                          former_name("wispr_minimal", LiquidMinimal),
                          {"aura_ribbon", AuraRibbon},
                          former_name("aura_wave", AuraRibbon),
                          former_name("compact_bar", CompactPulse),
                          {"compact_pulse", CompactPulse},
                          {"prism_wave", PrismWave},
                          {"orbital_dots", OrbitalDots},
                          {"mercury_drop", MercuryDrop},
                          {"aurora_veil", AuroraVeil},
                          {"pulse_ring", PulseRing},
                          {"zen_line", ZenLine},
                          {"velvet_bars", VelvetBars},
                          {"ember_spark", EmberSpark},
                          {"crystal_eq", CrystalEq}});
}

constexpr auto json_form(Of<TextSnippet>) {
  using T = TextSnippet;
  return record("TextSnippet", member("trigger", &T::trigger),
                member("replacement", &T::replacement));
}

constexpr auto json_form(Of<PasteProfile>) {
  using T = PasteProfile;
  return record("PasteProfile", member("id", &T::id), member("appName", &T::app_name),
                member("matchPatterns", &T::match_patterns), member("strategy", &T::strategy),
                member("prePasteDelayMs", &T::pre_paste_delay_ms),
                member("restoreDelayMs", &T::restore_delay_ms),
                member("useShiftPaste", &T::use_shift_paste),
                member("shiftEnterNewlines", &T::shift_enter_newlines));
}

constexpr auto json_form(Of<HydrogenVocabConfig>) {
  using T = HydrogenVocabConfig;
  return record("HydrogenVocabConfig", defaulted("enabled", &T::enabled),
                defaulted("intervalMinutes", &T::interval_minutes),
                defaulted("maxRequestsPerKeyPerDay", &T::max_requests_per_key_per_day),
                defaulted("maxVocabularySize", &T::max_vocabulary_size));
}

constexpr auto json_form(Of<AppConfig>) {
  using T = AppConfig;
  return record("AppConfig", defaulted("schemaVersion", &T::schema_version),
                defaulted("pushToTalkShortcut", &T::push_to_talk_shortcut),
                defaulted("toggleShortcut", &T::toggle_shortcut),
                defaulted("microphoneDevice", &T::microphone_device),
                defaulted("transcriptionMode", &T::transcription_mode),
                defaulted("vadMode", &T::vad_mode), defaulted("languageCodes", &T::language_codes),
                defaulted("customVocabulary", &T::custom_vocabulary),
                defaulted("snippets", &T::snippets), defaulted("pasteProfiles", &T::paste_profiles),
                defaulted("defaultPasteStrategy", &T::default_paste_strategy),
                defaulted("restoreClipboard", &T::restore_clipboard),
                defaulted("launchAtStartup", &T::launch_at_startup),
                defaulted("showTrayNotifications", &T::show_tray_notifications),
                defaulted("pillPosition", &T::pill_position), defaulted("hudStyle", &T::hud_style),
                defaulted("pillSize", &T::pill_size),
                defaulted("showInterimCaption", &T::show_interim_caption),
                defaulted("keepIdlePillDocked", &T::keep_idle_pill_docked),
                defaulted("soundEffectsEnabled", &T::sound_effects_enabled),
                defaulted("liveTypingMode", &T::live_typing_mode),
                defaulted("audioVaultRetentionDays", &T::audio_vault_retention_days),
                defaulted("theme", &T::theme),
                defaulted("banglaPhoneticEnabled", &T::bangla_phonetic_enabled),
                defaulted("hydrogenVocab", &T::hydrogen_vocab));
}

}  // namespace mirel

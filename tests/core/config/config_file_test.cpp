/*
 * Covers the life of the settings: their default JSON form, the normalising of values, loading and
 * saving a file with migration from older schema versions, and the portable bundle used for export
 * and import. Loading a file fills gaps, migrates and reports damage as an error, while importing
 * a bundle takes the settings exactly as they were exported. The tests compare whole AppConfig
 * values, so a member changed by accident shows up as well.
 */
#include "core/config/config_file.h"

#include <gmock/gmock.h>

#include "core/base/records.h"
#include "core/config/portable_bundle.h"
#include "tests/support/temp_dir.h"

namespace mirel {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

TEST(AppConfig, TheDefaultsHaveTheFormThatFilesAndPagesRelyOn) {
  // The exact text is compared, so renaming or reordering a member or changing a default fails
  // here. The paste profiles are spliced in from their own function, and only the first of them is
  // spelled out below.
  EXPECT_EQ(
      to_json(AppConfig{}),
      R"({"schemaVersion":5,"pushToTalkShortcut":"Right Alt",)"
      R"("toggleShortcut":"Right Ctrl+Right Alt","microphoneDevice":null,)"
      R"("transcriptionMode":"SMART","vadMode":"auto","languageCodes":[],)"
      R"("customVocabulary":["Mirel","Gemini","WhatsApp","Instagram","Claude"],)"
      R"("snippets":[{"trigger":"my email","replacement":""}],"pasteProfiles":)" +
          to_json(default_paste_profiles()) +
          R"(,"defaultPasteStrategy":"auto_detect","restoreClipboard":true,"launchAtStartup":true,)"
          R"("showTrayNotifications":false,"pillPosition":"top_center",)"
          R"("hudStyle":"liquid_minimal","pillSize":"compact","showInterimCaption":false,)"
          R"("keepIdlePillDocked":true,"soundEffectsEnabled":true,"liveTypingMode":"off",)"
          R"("audioVaultRetentionDays":30,"theme":"system","banglaPhoneticEnabled":true,)"
          R"("hydrogenVocab":{"enabled":false,"intervalMinutes":12,"maxRequestsPerKeyPerDay":20,)"
          R"("maxVocabularySize":1000}})");
  EXPECT_EQ(to_json(default_paste_profiles().front()),
            R"({"id":"whatsapp","appName":"WhatsApp","matchPatterns":["whatsapp"],)"
            R"("strategy":"clipboard_paste","prePasteDelayMs":60,"restoreDelayMs":580,)"
            R"("useShiftPaste":false,"shiftEnterNewlines":true})");
}

TEST(AppConfig, FormerHudStyleNamesAreWrittenBackAsTheCurrentOnes) {
  // The old names still read, and writing the same values gives the new names, so saving a file
  // once brings it up to date.
  const auto styles =
      from_json<std::vector<HudStyle>>(R"(["wispr_minimal","aura_wave","compact_bar"])");
  EXPECT_EQ(to_json(styles.value()), R"(["liquid_minimal","aura_ribbon","compact_pulse"])");
}

TEST(AppConfig, NormalisingBoundsTheLearnersNumbers) {
  // The numbers are the interval in minutes, the requests per key and day, and the vocabulary
  // size. Their ranges are 1 to 1440, 1 to 25 and 10 to 1000; values outside move to the nearest
  // end, so 5000 minutes becomes 1440.
  const std::pair<HydrogenVocabConfig, HydrogenVocabConfig> cases[]{
      {{true, 0, 0, 3}, {true, 1, 1, 10}},
      {{false, 5000, 26, 1001}, {false, 1440, 25, 1000}},
  };
  for (const auto& [given, bounded] : cases) {
    AppConfig config{.hydrogen_vocab = given};
    normalize_app_config(config);
    EXPECT_EQ(config.hydrogen_vocab, bounded);
  }
}

TEST(AppConfig, NormalisingTidiesTheVocabularyBeforeCuttingIt) {
  // The size limit of 1 is first raised to 10. Trimming, dropping the blank entry and dropping
  // "foo" as a repeat of "Foo" leave eleven words, and the cut removes "11". Cutting first would
  // leave only eight. Repeats are found by ASCII case alone, so both spellings with an umlaut
  // stay.
  AppConfig config{.custom_vocabulary = {" Foo ", "foo", "", "Äpfel", "äpfel", "4", "5", "6", "7",
                                         "8", "9", "10", "11"},
                   .hydrogen_vocab = {.max_vocabulary_size = 1}};
  normalize_app_config(config);
  EXPECT_THAT(config.custom_vocabulary,
              ElementsAre("Foo", "Äpfel", "äpfel", "4", "5", "6", "7", "8", "9", "10"));
}

class ConfigFile : public testing::Test {
 protected:
  // Each call overwrites the same config.json, so one test can load several texts in turn.
  CoreResult<AppConfig> load(std::string_view text) {
    return load_config(dir.write("config.json", text));
  }

  TempDir dir;
};

TEST_F(ConfigFile, GivesTheDefaultsWhenMissingOrEmptyOfSettings) {
  EXPECT_EQ(load_config(dir / "config.json"), AppConfig{});
  // Loading must not create the file it failed to find.
  EXPECT_FALSE(path_exists(dir / "config.json"));
  EXPECT_EQ(load("{}"), AppConfig{});
  // An empty list of paste profiles is filled with the default ones when a file is loaded.
  EXPECT_EQ(load(R"({"pasteProfiles": []})"), AppConfig{});
}

TEST_F(ConfigFile, IsSavedNormalised) {
  AppConfig config{.microphone_device = "", .paste_profiles = {{.id = "mine"}}};
  config.hydrogen_vocab.interval_minutes = 0;
  ASSERT_TRUE(save_config_file(config, dir / "data/config.json"));
  // The file itself must hold the bounded interval, 1 in place of 0, not just the settings loaded
  // from it later.
  EXPECT_THAT(dir.read("data/config.json"), HasSubstr("\n    \"intervalMinutes\": 1,\n"));
  config.hydrogen_vocab.interval_minutes = 1;
  EXPECT_EQ(load_config(dir / "data/config.json"), config);
}

TEST_F(ConfigFile, ThatCannotBeReadIsAnErrorRatherThanTheDefaults) {
  // Bytes that are not valid UTF-8 count as a failure to read the file, unlike the JSON errors
  // below.
  EXPECT_EQ(load("{\"theme\": \"\xFF\"}").error().kind, CoreError::Io);
  EXPECT_THAT(core_error_text(load(R"({"transcriptionMode": "smart"})").error()),
              StartsWith("JSON error: unknown variant `smart`, expected `SMART` or `VERBATIM`"));
  EXPECT_THAT(load(R"({"snippets": [{"trigger": "a"}]})").error().detail,
              StartsWith("missing field `replacement`"));
}

TEST_F(ConfigFile, EachOlderVersionGetsItsOwnMigrationAndAllLaterOnes) {
  // Each of these members differs from its default, so any that a migration resets becomes
  // visible.
  AppConfig stored{.push_to_talk_shortcut = " ALT+space ",
                   .toggle_shortcut = "F9",
                   .vad_mode = VadMode::Manual,
                   .show_tray_notifications = true,
                   .pill_position = PillPosition::BottomRight,
                   .hud_style = HudStyle::ZenLine,
                   .show_interim_caption = true,
                   .keep_idle_pill_docked = false,
                   .sound_effects_enabled = false};
  // The copy is taken before load_version changes the version in stored, so expected keeps the
  // current version, which each migrated file must end with.
  AppConfig expected = stored;
  const auto load_version = [&](std::uint32_t version) {
    stored.schema_version = version;
    return load(to_json(stored));
  };

  // The expected changes add up, because a file of version 3 also passes through the step for
  // version 4. Version 4 resets the VAD mode and the sounds, version 3 also the pill position and
  // docking, and version 2 everything else set above, including both shortcuts. A file of the
  // current version keeps even the untrimmed shortcut.
  EXPECT_EQ(load_version(5), expected);
  expected.vad_mode = VadMode::Auto;
  expected.sound_effects_enabled = true;
  EXPECT_EQ(load_version(4), expected);
  expected.pill_position = PillPosition::TopCenter;
  expected.keep_idle_pill_docked = true;
  EXPECT_EQ(load_version(3), expected);
  EXPECT_EQ(load_version(2), AppConfig{});
  // A version newer than the current one is kept and not lowered.
  EXPECT_EQ(load_version(9).value().schema_version, 9);
}

TEST_F(ConfigFile, MigrationKeepsShortcutsThatTheUserChose) {
  // The array gives the version and the two shortcuts in member order. "alt+space" is replaced in
  // an old file only as the push-to-talk shortcut; as the toggle shortcut it stays.
  const auto config = load(R"([0, " Ctrl+Space", "alt+space"])").value();
  EXPECT_EQ(config.push_to_talk_shortcut, " Ctrl+Space");
  EXPECT_EQ(config.toggle_shortcut, "alt+space");
}

TEST(PortableConfig, AnExportIsImportedAsItStands) {
  // Loading a file would migrate version 2 and refill the empty profile list; here both must come
  // back unchanged.
  const AppConfig config{.schema_version = 2, .paste_profiles = {}, .theme = AppTheme::Dark};
  const std::string text = write_portable_config(config, UtcTime(250ms));
  // The export time ends in +00:00, where format_rfc3339 writes Z.
  EXPECT_THAT(text, StartsWith("{\n  \"exportedAt\": \"1970-01-01T00:00:00.250+00:00\",\n"
                               "  \"config\": {\n    \"schemaVersion\": 2,\n"));
  EXPECT_THAT(text, EndsWith("\n    }\n  }\n}"));
  EXPECT_EQ(read_portable_config(text), config);
}

TEST(PortableConfig, TakesBundlesInAnyFormAndBareSettings) {
  // The second text is a bundle as an array, with the export time first. That time is not checked:
  // "" and "never" both pass.
  for (const char* text : {R"({"config": {"theme": "dark"}, "note": 1, "exportedAt": ""})",
                           R"(["never", {"theme": "dark"}])", R"({"theme": "dark"})"}) {
    EXPECT_EQ(read_portable_config(text), AppConfig{.theme = AppTheme::Dark}) << text;
  }
}

TEST(PortableConfig, RefusesADamagedBundleInsteadOfResettingTheSettings) {
  // Unknown keys are ignored when bare settings are read, so a damaged bundle taken for bare
  // settings would come back as plain defaults. A text with either bundle key must therefore fail
  // as a bundle.
  const std::pair<std::string_view, std::string> cases[]{
      {R"({"exportedAt": "", "config": {"theme": "pink"}})", "unknown variant `pink`"},
      {R"({"exportedAt": ""})", "missing field `config`"},
      {R"({"config": {}})", "missing field `exportedAt`"},
      {R"({"exportedAt": "", "config": {}} x)", "trailing characters"},
      {"null", "invalid type: null, expected struct AppConfig"},
      {" ", "EOF while parsing a value"},
  };
  for (const auto& [text, error] : cases) {
    EXPECT_THAT(read_portable_config(text).error(),
                StartsWith("Invalid portable configuration JSON: " + error));
  }
}

}  // namespace
}  // namespace mirel

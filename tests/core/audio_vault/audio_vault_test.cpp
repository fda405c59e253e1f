/*
 * Tests the audio vault on real files in a temporary folder. The fixture opens one vault per test;
 * record() stores audio together with its entry, and ids() lists the entries while comparing them
 * with a second vault opened on the same folder. Most checks therefore cover both the memory and
 * the disk. Ages are counted back from one fixed moment, which makes the order and the retention
 * limits exact.
 */
#include "core/audio_vault/audio_vault.h"

#include <atomic>
#include <future>
#include <thread>

#include <gmock/gmock.h>

#include "tests/support/temp_dir.h"

namespace mirel {
namespace {

using testing::ElementsAre;

constexpr UtcTime kNow = std::chrono::sys_days{2026y / 3 / 14};

// Names the audio after the id, which has_audio() depends on. A larger age gives an earlier
// creation time.
VaultEntry entry(const std::string& id, Duration age = 0s) {
  return {.id = id, .created_at = kNow - age, .wav_filename = id + ".wav"};
}

class Vault : public testing::Test {
 protected:
  // A failed ASSERT leaves only this helper, so the calling test goes on after it.
  void record(const std::string& id, Duration age = 0s) {
    ASSERT_TRUE(replace_file(vault->new_recording_path(id).path, "audio"));
    ASSERT_TRUE(vault->upsert_vault_entry(entry(id, age)));
  }

  // Relies on new_recording_path() giving the same path each time it is asked for the same id.
  bool has_audio(std::string_view id) { return path_exists(vault->new_recording_path(id).path); }

  // Also checks that what the vault remembers is what a restart would find.
  std::vector<std::string> ids() {
    const VaultEntries entries = vault->load_vault_index().value();
    // The second vault starts with nothing in memory, so it has to read the list from the file.
    EXPECT_EQ(*entries, *AudioVault(dir.path()).load_vault_index().value());
    std::vector<std::string> listed;
    for (const VaultEntry& each : *entries) listed.push_back(each.id);
    return listed;
  }

  TempDir dir;
  // Declared after dir, so the fixture lets go of the vault before the folder goes.
  const std::shared_ptr<AudioVault> vault = open_audio_vault(dir.path()).value();
};

TEST_F(Vault, TheIndexHoldsEveryMemberOfAnEntry) {
  EXPECT_THAT(ids(), ElementsAre());
  // The values are given by position, so the test also depends on the order of the members. The
  // 500ms must appear as .500Z, the missing icon as null, and the Bengali text unescaped.
  ASSERT_TRUE(vault->upsert_vault_entry({"a", kNow + 500ms, "a.wav", 1200, -96, "আমি here", "bn",
                                         TranscriptionMode::Verbatim, "Notes", std::nullopt,
                                         "inserted", 2, true, 2}));
  EXPECT_EQ(dir.read("vault.json"), R"({
  "entries": [
    {
      "id": "a",
      "createdAt": "2026-03-14T00:00:00.500Z",
      "wavFilename": "a.wav",
      "durationMs": 1200,
      "rmsDbfs": -96.0,
      "transcript": "আমি here",
      "detectedLanguage": "bn",
      "mode": "VERBATIM",
      "targetApp": "Notes",
      "targetAppIcon": null,
      "insertionStatus": "inserted",
      "apiKeySlot": 2,
      "sessionRecovered": true,
      "wordCount": 2
    }
  ]
})");
}

TEST_F(Vault, ListsNewestFirstAndReplacesAnEntryInItsPlace) {
  record("first");
  record("same moment");
  // Recorded last but 1ns older, so it has to be listed last: the creation time decides, not the
  // order of recording.
  record("older", 1ns);
  // Both entries have the same creation time, and the later recorded one stands first. A
  // replacement that was removed and added again would move "first" ahead of "same moment".
  ASSERT_TRUE(vault->upsert_vault_entry({.id = "first", .created_at = kNow, .transcript = "new"}));
  EXPECT_THAT(ids(), ElementsAre("same moment", "first", "older"));
  EXPECT_EQ(vault->find_vault_entry("first").value()->transcript, "new");
  // An unknown id is a success without an entry, not an error.
  EXPECT_FALSE(vault->find_vault_entry("unknown").value());
}

TEST_F(Vault, AListThatIsHeldIsNotChangedByLaterEntries) {
  record("a");
  // Taken before "b" is recorded; the vault must leave this list as it is and show "b" only to
  // later loads.
  const VaultEntries held = vault->load_vault_index().value();
  record("b");
  EXPECT_THAT(*held, ElementsAre(entry("a")));
  EXPECT_THAT(ids(), ElementsAre("b", "a"));
}

TEST_F(Vault, UpdatingNeverBringsBackARemovedEntry) {
  record("a");
  const auto rewrite = [](VaultEntry& stored) { stored.transcript += "again"; };
  // The transcript starts empty, so one rewrite gives exactly "again"; running it twice would
  // show.
  EXPECT_EQ(vault->update_vault_entry("a", rewrite).value()->transcript, "again");
  EXPECT_THAT(ids(), ElementsAre("a"));

  EXPECT_EQ(vault->remove_vault_entry("a"), true);
  EXPECT_FALSE(has_audio("a"));
  // Removing an entry that is gone succeeds with false, which differs from the error of a failed
  // save.
  EXPECT_EQ(vault->remove_vault_entry("a"), false);
  EXPECT_FALSE(vault->update_vault_entry("a", rewrite).value());
  EXPECT_EQ(dir.read("vault.json"), "{\n  \"entries\": []\n}");
}

TEST_F(Vault, RetentionRemovesOnlyWhatIsOlderThanThePeriod) {
  // The limit itself still counts as kept: exactly 30 days stays, and one nanosecond more goes.
  record("at the limit", 30 * 24h);
  record("beyond it", 30 * 24h + 1ns);
  // Zero days removes nothing rather than everything. UINT32_MAX days would not fit in a 64-bit
  // count of nanoseconds, so a careless conversion could wrap and remove entries.
  for (const std::uint32_t days : {0u, 100'000u, UINT32_MAX}) {
    EXPECT_EQ(vault->apply_vault_retention(days, kNow), 0);
  }
  EXPECT_EQ(vault->apply_vault_retention(30, kNow), 1);
  EXPECT_THAT(ids(), ElementsAre("at the limit"));
  EXPECT_TRUE(has_audio("at the limit"));
  EXPECT_FALSE(has_audio("beyond it"));
}

TEST_F(Vault, AFailedSaveLosesNeitherEntriesNorAudio) {
  // Two days old, so the retention of one day below would have to remove it if saving worked.
  record("a", 48h);
  dir.block_saving("vault.json");
  EXPECT_FALSE(vault->upsert_vault_entry(entry("b")));
  EXPECT_FALSE(vault->remove_vault_entry("a"));
  EXPECT_FALSE(vault->apply_vault_retention(1, kNow));
  // Neither the new entry nor the removals may remain in memory once their save has failed.
  EXPECT_THAT(ids(), ElementsAre("a"));
  EXPECT_TRUE(has_audio("a"));
}

TEST_F(Vault, NoticesChangesFromOutsideAndNeverOverwritesADamagedIndex) {
  record("a");
  // Compared without dereferencing, so an unchanged file must yield the very same list and not an
  // equal copy.
  EXPECT_EQ(vault->load_vault_index().value(), vault->load_vault_index().value());

  // Well-formed JSON whose entry lacks the other members, so it is the content that is refused and
  // not the syntax.
  constexpr std::string_view kDamaged = R"({"entries": [{"id": "a"}]})";
  dir.write("vault.json", kDamaged);
  EXPECT_EQ(vault->load_vault_index().error().kind, CoreError::Json);
  EXPECT_FALSE(vault->upsert_vault_entry(entry("b")));
  EXPECT_EQ(dir.read("vault.json"), kDamaged);

  // A missing index counts as an empty one, unlike a damaged one.
  fs::remove(dir / "vault.json");
  EXPECT_THAT(ids(), ElementsAre());
}

TEST_F(Vault, AFileNameInTheIndexCannotReachOutsideTheRecordings) {
  const fs::path outside = dir.write("outside.wav", "precious");
  // Covers parent folders, absolute and drive paths, an empty name, and device names of Windows in
  // mixed case, with extensions, a space or a superscript digit.
  for (const std::string& name : std::vector<std::string>{
           "../outside.wav", "..\\outside.wav", path_to_utf8(outside), "C:a.wav", "..", ".. ", "",
           "CON", "nul.wav", "Com1.wav.wav", "lpt9", "AUX .wav", "COM¹.wav", "conout$.wav"}) {
    EXPECT_EQ(vault->recording_path(name).error().kind, CoreError::AudioVault) << name;
    // Such an entry can still be stored and removed; removal must just leave the file outside and
    // the recordings folder alone.
    ASSERT_TRUE(vault->upsert_vault_entry({.id = "a", .wav_filename = name}));
    EXPECT_EQ(vault->remove_vault_entry("a"), true);
  }
  EXPECT_TRUE(path_exists(outside));
  EXPECT_TRUE(path_exists(dir / "recordings"));
  // Near misses that are ordinary names: a longer word, a second digit, a missing digit, or a
  // device name used as the extension.
  for (const char* name : {"CONSOLE.wav", "COM10.wav", "nul2", "LPT.wav", "a.con"}) {
    EXPECT_TRUE(vault->recording_path(name)) << name;
  }
}

// Windows takes both names of a pair for one file, so here both files stand for the audio that the
// kept entry needs.
TEST_F(Vault, AFileThatAKeptEntryNamesKeepsItsAudio) {
  const auto store = [&](const std::string& id, std::string_view name, Duration age) {
    ASSERT_TRUE(replace_file(vault->recording_path(name).value(), "audio"));
    ASSERT_TRUE(vault->upsert_vault_entry(
        {.id = id, .created_at = kNow - age, .wav_filename = std::string(name)}));
  };
  const auto has_file = [&](std::string_view name) {
    return path_exists(vault->recording_path(name).value());
  };
  // Three entries share the audio. Retention takes "old" and the removal takes "deleted", yet the
  // file must stay until "kept", which spells the name in another case, is removed as well.
  for (const auto& [gone, kept] : {std::pair{"SHARED.WAV", "shared.wav"}, {"É.wav", "é.wav"}}) {
    SCOPED_TRACE(gone);
    store("old", gone, 40 * 24h);
    store("deleted", gone, 0s);
    store("kept", kept, 0s);
    EXPECT_EQ(vault->apply_vault_retention(30, kNow), 1);
    EXPECT_EQ(vault->remove_vault_entry("deleted"), true);
    EXPECT_TRUE(has_file(gone));
    EXPECT_EQ(vault->remove_vault_entry("kept"), true);
    EXPECT_FALSE(has_file(kept));
  }
  // Full upper-casing turns ß into SS, but the two names are different files, so "SS.wav" must not
  // protect "ß.wav".
  store("old", "ß.wav", 40 * 24h);
  store("kept", "SS.wav", 0s);
  EXPECT_EQ(vault->apply_vault_retention(30, kNow), 1);
  EXPECT_FALSE(has_file("ß.wav"));
}

TEST_F(Vault, ChangesFromSeveralThreadsAreAllKept) {
  const auto record_some = [&](std::string_view prefix) {
    for (int i = 0; i < 10; ++i) record(fmt::format("{}{}", prefix, i));
  };
  std::thread other(record_some, "a");
  record_some("b");
  other.join();
  // Ten ids for each prefix; a change lost between reading and saving the list would leave fewer.
  EXPECT_EQ(ids().size(), 20);
}

// The vault changes its list in place when no reader holds it any more, so a reader's last reads
// must be over before the writes begin. ThreadSanitizer tells when they are not.
TEST_F(Vault, ReadersMayDropTheirListsWhileItChanges) {
  std::atomic<bool> writing = true;
  // Held for longer and shorter spells, so that some readers let go just as the vault looks.
  const auto read_and_drop = [&] {
    std::size_t characters = 0;
    // Steps of 7 modulo 64 reach each length from 0 to 63 before repeating: 0, 7, and so on to 63,
    // then 6.
    for (std::size_t spell = 0; writing; spell = (spell + 7) % 64) {
      const VaultEntries entries = vault->load_vault_index().value();
      for (std::size_t round = 0; round <= spell; ++round) {
        for (const VaultEntry& each : *entries) characters += each.transcript.size();
      }
    }
    // Returned so that the reads have a visible use.
    return characters;
  };
  std::vector<std::future<std::size_t>> readers;
  for (int i = 0; i < 3; ++i) readers.push_back(std::async(std::launch::async, read_and_drop));
  for (int i = 0; i < 2000; ++i) {
    // Only four ids, so nearly all of the 2000 writes replace an entry in a list that readers may
    // be holding.
    VaultEntry changed = entry(fmt::format("{}", i % 4));
    changed.transcript = fmt::format("version {}", i);
    ASSERT_TRUE(vault->upsert_vault_entry(std::move(changed)));
  }
  // The readers loop until this is false, so it has to come before waiting for them.
  writing = false;
  for (auto& reader : readers) reader.get();
  EXPECT_EQ(ids().size(), 4u);
}

}  // namespace
}  // namespace mirel

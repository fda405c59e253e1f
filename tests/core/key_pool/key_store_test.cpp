/*
 * Runs the key pool's loading and saving against a real file in a temporary folder. The store's
 * record calls change the pool in memory, and the tests let the manual runtime settle before they
 * read the file back, since an earlier look could miss the write. Hand-written slot lists go
 * straight to the loader, without the store.
 */
#include "core/key_pool/key_store.h"

#include <gmock/gmock.h>

#include "tests/support/manual_runtime.h"
#include "tests/support/temp_dir.h"

namespace mirel {
namespace {

using testing::StartsWith;

class KeysFile : public testing::Test {
 protected:
  CoreResult<ApiKeyPool> load_slots(std::string_view slots) {
    return load_key_pool(dir.write(
        "keys.json",
        fmt::format(R"({{"strategy": "healthiest", "roundRobinCursor": 7, "slots": [{}]}})",
                    slots)));
  }

  static std::string slot_json(SlotNumber number, std::string_view key) {
    return fmt::format(
        R"({{"slot": {}, "label": "", "key": "{}", "enabled": true, "health": )"
        R"("healthy", "successCount": 0, "errorCount": 0, "consecutiveFailures": 0}})",
        number, key);
  }

  ApiKeyPool stored() { return load_key_pool(dir / "keys.json").value(); }

  TempDir dir;
  ManualRuntime runtime;
  // Declared last because it is built from the two members above, and so is destroyed before them.
  const KeyStore store{runtime, ApiKeyPool{}, dir / "keys.json"};
};

TEST_F(KeysFile, HoldsEveryMemberOfEverySlot) {
  // There is no file yet, so this shows that a missing one loads as the default pool.
  EXPECT_EQ(stored(), ApiKeyPool{});
  store.lock()->find(1)->key = " secret ";
  store.record_failure(1, KeyFailureKind::Transient, "timed out");
  runtime.settle();

  EXPECT_EQ(stored(), *store.lock());
  EXPECT_THAT(dir.read("keys.json"), StartsWith(R"({
  "strategy": "priority",
  "roundRobinCursor": 0,
  "slots": [
    {
      "slot": 1,
      "label": "Key #1",
      "key": " secret ",
      "enabled": true,
      "health": "cooldown",
      "latencyEmaMs": null,
      "successCount": 0,
      "errorCount": 1,
      "consecutiveFailures": 1,
      "cooldownUntil": "2026-03-14T12:00:30Z",
      "lastUsedAt": null,
      "lastTestedAt": null,
      "lastError": "timed out"
    },
)"));
}

// Slots are placed by number: 0 and 6 lie outside 1 to 5 and vanish, the later of the two slots 2
// wins, and slot 1, absent from the file, gets its default.
TEST_F(KeysFile, AlwaysLoadsAsFiveSlotsInOrder) {
  const auto pool =
      load_slots(fmt::format("{},{},{},{},{}", slot_json(5, "e"), slot_json(2, "earlier"),
                             slot_json(0, "x"), slot_json(6, "x"), slot_json(2, "b")));
  ASSERT_TRUE(pool);
  EXPECT_EQ(pool->strategy, RotationStrategy::Healthiest);
  EXPECT_EQ(pool->round_robin_cursor, 7);
  ASSERT_EQ(pool->slots.size(), 5);
  EXPECT_EQ(pool->slots[0], default_slots()[0]);
  EXPECT_THAT(slots_with_keys(pool->slots), testing::ElementsAre(SlotKey{2, "b"}, SlotKey{5, "e"}));
}

// The members that slot_json omits, such as `lastError`, may be absent, but `label` may not.
TEST_F(KeysFile, ThatIsDamagedFailsToLoad) {
  EXPECT_THAT(core_error_text(load_slots(R"({"slot": 1, "key": "secret"})").error()),
              StartsWith("JSON error: missing field `label`"));
}

TEST_F(KeysFile, EndsUpWithTheNewestStateHoweverSavesInterleave) {
  std::thread commands([&] {
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(store.save());
  });
  for (int i = 0; i < 200; ++i) store.record_success(1, 100);
  commands.join();
  runtime.settle();
  EXPECT_EQ(stored().slots[0].success_count, 200);

  // One more success after everything has settled shows that a finished save does not keep later
  // changes from being written.
  store.record_success(1, 100);
  runtime.settle();
  EXPECT_EQ(stored().slots[0].success_count, 201);
}

TEST_F(KeysFile, ThatCannotBeSavedStaysWholeWhileThePoolMovesOn) {
  // Saved before the block, so that there is a whole file which a failed write could spoil.
  ASSERT_TRUE(store.save());
  dir.block_saving("keys.json");
  store.record_success(1, 100);
  EXPECT_EQ(store.save().error().kind, CoreError::Io);
  runtime.settle();
  EXPECT_EQ(stored(), ApiKeyPool{});
  EXPECT_EQ(store.snapshot().value().slots[0].success_count, 1);
}

TEST_F(KeysFile, IsNeverWrittenFromAPoisonedPool) {
  EXPECT_ANY_THROW({
    const auto pool = store.lock();
    throw std::runtime_error("half done");
  });
  // With the lock poisoned this call reports nothing, whereas select_key and snapshot below return
  // the reason.
  store.record_success(1, 100);
  runtime.settle();
  EXPECT_FALSE(path_exists(dir / "keys.json"));
  EXPECT_EQ(core_error_text(store.select_key({}).error()),
            "Configuration error: Key pool lock poisoned");
  EXPECT_EQ(store.snapshot().error(), "Key pool lock poisoned");
}

}  // namespace
}  // namespace mirel

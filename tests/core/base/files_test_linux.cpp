/*
 * Tests the Linux permissions of private folders and replaced files.
 */
#include <gmock/gmock.h>

#include "core/base/files.h"
#include "tests/support/temp_dir.h"

namespace mirel {
namespace {

TEST(Files, OnlyTheOwnerCanReadAPrivateFolderOrAReplacedFile) {
  const TempDir dir;
  ASSERT_TRUE(create_private_folder(dir / "data"));
  EXPECT_EQ(fs::status(dir / "data").permissions(), fs::perms::owner_all);

  // Both the old file and a leftover temporary one are open to everybody, so the new file must not
  // take over the permissions of either.
  fs::permissions(dir.write("data/keys.json", "old"), fs::perms::all);
  fs::permissions(dir.write("data/keys.json.tmp", "left by a crash"), fs::perms::all);
  ASSERT_TRUE(replace_file(dir / "data/keys.json", "new"));
  EXPECT_EQ(fs::status(dir / "data/keys.json").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace mirel

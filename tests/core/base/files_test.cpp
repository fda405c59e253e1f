/*
 * Tests replacing and reading files in a temporary folder, including what remains after a failed
 * or interrupted replacement.
 */
#include "core/base/files.h"

#include <gmock/gmock.h>

#include "tests/support/temp_dir.h"

namespace mirel {
namespace {

using namespace std::string_literals;

TEST(Files, ReplacingMakesTheFolderKeepsEveryByteAndLeavesNoOtherFile) {
  const TempDir dir;
  // Line ends, a zero byte and 0x1A are what text mode on Windows would alter or stop at.
  const std::string content = "a\r\n\n\0\x1A"s;
  ASSERT_TRUE(replace_file(dir / "a/b/file", "a longer earlier content"));
  ASSERT_TRUE(replace_file(dir / "a/b/file", content));
  EXPECT_EQ(read_file(dir / "a/b/file"), content);
  // One entry in the folder means that no temporary file stayed behind.
  EXPECT_EQ(std::ranges::distance(fs::directory_iterator(dir / "a/b")), 1);
}

TEST(Files, AFailedReplacementLeavesTheOldContentWhole) {
  const TempDir dir;
  const fs::path file = dir.write("file", "old");
  dir.block_saving("file");
  EXPECT_THAT(core_error_text(replace_file(file, "new").error()),
              testing::StartsWith("I/O error: "));
  EXPECT_EQ(dir.read("file"), "old");
}

TEST(Files, WhatACrashLeftBehindDoesNotHinderTheNextReplacement) {
  const TempDir dir;
  // Stands for a temporary file left by an attempt that never finished.
  dir.write("file.tmp", "half of an earlier attempt");
  ASSERT_TRUE(replace_file(dir / "file", "new"));
  EXPECT_EQ(dir.read("file"), "new");
}

TEST(Files, ReadingFailsForAMissingFileAFolderAndTextThatIsNotUtf8) {
  const TempDir dir;
  // The byte E9 starts a longer sequence in UTF-8 and is invalid at the end of the text.
  for (const fs::path& path : {dir / "missing", dir.path(), dir.write("latin1", "caf\xE9")}) {
    EXPECT_EQ(read_text_file(path).error().kind, CoreError::Io);
  }
}

}  // namespace
}  // namespace mirel

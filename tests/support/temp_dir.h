#pragma once

#include <string>
#include <string_view>

#include "core/base/files.h"

namespace mirel {

// An empty folder, removed with all it holds. Its name is not ASCII, so every test that stores
// something also shows that such paths work.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  ~TempDir();

  const fs::path& path() const { return path_; }
  fs::path operator/(std::string_view name) const { return path_ / path_from_utf8(name); }

  // Both throw when they fail.
  fs::path write(std::string_view name, std::string_view content) const;
  std::string read(std::string_view name) const;

  // From now on `replace_file` fails for this file, as it would on a full disk.
  void block_saving(std::string_view name) const;

 private:
  fs::path path_;
};

}  // namespace mirel

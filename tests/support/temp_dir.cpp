/*
 * Gives a test its own folder under the system's temporary directory, and helpers that read, write
 * or obstruct files in it.
 */
#include "tests/support/temp_dir.h"

#include <random>

namespace mirel {

TempDir::TempDir() {
  std::random_device random;
  do {
    // False means the name is taken, so another is drawn; other failures throw.
    path_ = fs::temp_directory_path() / path_from_utf8(fmt::format("mirel-প-{:08x}", random()));
  } while (!fs::create_directory(path_));
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error code keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ignored);
}

fs::path TempDir::write(std::string_view name, std::string_view content) const {
  replace_file(*this / name, content).value();
  return *this / name;
}

std::string TempDir::read(std::string_view name) const { return read_file(*this / name).value(); }

void TempDir::block_saving(std::string_view name) const {
  fs::create_directories(*this / fmt::format("{}.tmp/in the way", name));
}

}  // namespace mirel

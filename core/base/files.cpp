#include "core/base/files.h"

#include <cerrno>
#include <fstream>

#include "core/base/system.h"
#include "core/base/text.h"

namespace mirel {

fs::path path_from_utf8(std::string_view text) {
  const std::string valid = to_valid_utf8(text);
  return std::u8string(valid.begin(), valid.end());
}

std::string path_to_utf8(const fs::path& path) { return native_to_utf8(path.native()); }

std::unexpected<CoreError> io_failure(std::error_code error) {
  return core_failure(CoreError::Io, system_error_text(error));
}

std::unexpected<CoreError> last_io_failure() {
  return io_failure({errno, std::generic_category()});
}

bool path_exists(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(path, ignored);
}

CoreResult<std::string> read_file(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return last_io_failure();
  std::error_code error;
  const auto size = fs::file_size(path, error);
  if (error) return io_failure(error);

  std::string content(size, '\0');
  file.read(content.data(), std::ssize(content));
  if (file.bad()) return last_io_failure();
  content.resize(file.gcount());
  return content;
}

CoreResult<std::string> read_text_file(const fs::path& path) {
  auto content = read_file(path);
  if (content && !is_valid_utf8(*content)) {
    return core_failure(CoreError::Io, "the file is not valid UTF-8");
  }
  return content;
}

CoreResult<> create_folders(const fs::path& folder) {
  std::error_code error;
  if (!folder.empty()) fs::create_directories(folder, error);
  if (error) return io_failure(error);
  return {};
}

CoreResult<> create_private_folder(const fs::path& folder) {
  if (auto created = create_folders(folder); !created) return created;
  // Not every file system has permissions, and the folder is usable without them.
  std::error_code ignored;
  fs::permissions(folder, fs::perms::group_all | fs::perms::others_all, fs::perm_options::remove,
                  ignored);
  return {};
}

CoreResult<> replace_file(const fs::path& path, std::string_view content) {
  if (auto created = create_folders(path.parent_path()); !created) return created;
  const fs::path neighbour = fs::path(path) += ".tmp";
  std::error_code error = write_durably(neighbour, content);
  if (!error) error = rename_durably(neighbour, path);
  if (!error) return {};
  std::error_code ignored;
  fs::remove(neighbour, ignored);
  return io_failure(error);
}

}  // namespace mirel

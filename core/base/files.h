// Whole files. Every failure is an `Io` error whose detail is the system's own description.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "core/base/result.h"

namespace mirel {

namespace fs = std::filesystem;

fs::path path_from_utf8(std::string_view text);
// What is not valid Unicode in the path becomes U+FFFD.
std::string path_to_utf8(const fs::path& path);

std::unexpected<CoreError> io_failure(std::error_code error);
// The failure that `errno` describes.
std::unexpected<CoreError> last_io_failure();

// False also when the path cannot be looked up.
bool path_exists(const fs::path& path);
CoreResult<std::string> read_file(const fs::path& path);
// Fails when the content is not UTF-8.
CoreResult<std::string> read_text_file(const fs::path& path);

CoreResult<> create_folders(const fs::path& folder);
// The same, and only its owner may look into `folder`.
CoreResult<> create_private_folder(const fs::path& folder);

// Makes `content` the file's whole content, creating its folder when needed. Whatever happens, a
// crash included, the file holds either all of the old content or all of the new. On Linux only
// the owner can read the new file. Two calls for the same path must not overlap.
CoreResult<> replace_file(const fs::path& path, std::string_view content);

}  // namespace mirel

// The files of the two pages, as the executable carries them.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/web_view.h"

namespace mirel {

struct Asset {
  std::string_view path;        // absolute: "/index.html"
  std::string_view compressed;  // one zlib stream
  std::size_t size;             // once decompressed
};

using AssetTable = std::span<const Asset>;

// The file with exactly this path, decompressed.
std::optional<PageFile> load_page_file(AssetTable assets, std::string_view path);

}  // namespace mirel

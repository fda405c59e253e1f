/*
 * Looks up a page file by its exact path, inflates it and pairs it with a MIME type taken from the
 * extension. A path that is not in the table and data that does not inflate to the recorded size
 * both give nullopt, so the caller cannot tell them apart.
 */
#include "shell/asset_table.h"

#include <zlib.h>

#include <algorithm>
#include <utility>

namespace mirel {
namespace {

constexpr std::pair<std::string_view, std::string_view> kMimeTypes[] = {
    {".html", "text/html"},
    {".js", "text/javascript"},
    {".css", "text/css"},
};

std::string_view mime_type_of(std::string_view path) {
  for (const auto& [extension, mime_type] : kMimeTypes) {
    if (path.ends_with(extension)) return mime_type;
  }
  return "application/octet-stream";
}

std::optional<std::string> decompress(const Asset& asset) {
  std::string bytes(asset.size, '\0');
  // zlib reads `size` as the room in the buffer and overwrites it with the length produced. A
  // shorter result would leave zero bytes at the end, hence the comparison with asset.size.
  uLongf size = bytes.size();
  const int status =
      uncompress(reinterpret_cast<Bytef*>(bytes.data()), &size,
                 reinterpret_cast<const Bytef*>(asset.compressed.data()), asset.compressed.size());
  if (status != Z_OK || size != asset.size) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<PageFile> load_page_file(AssetTable assets, std::string_view path) {
  const auto asset = std::ranges::find(assets, path, &Asset::path);
  if (asset == assets.end()) return std::nullopt;
  auto bytes = decompress(*asset);
  if (!bytes) return std::nullopt;
  return PageFile{std::string(mime_type_of(path)), std::move(*bytes)};
}

}  // namespace mirel

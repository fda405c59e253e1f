/*
 * Finds the icon of an application, keeps it as a PNG file and lists the stored icons as data
 * URLs. A file that exists already answers a request without asking the target; otherwise its
 * windows are tried first and its executable last. A new icon is stored under a key made from name
 * and path, and also under one made from the name alone. Writers hold a lock and the first file
 * stays, while look-ups and listing take no lock.
 */
#include "injector/app_icon_cache.h"

#include "core/base/base64.h"
#include "core/base/text.h"
#include "injector/icon_png.h"

namespace mirel {
namespace {

constexpr std::size_t kLongestKeyStem = 48;
constexpr std::size_t kMostListedIcons = 128;

std::string sanitize_icon_key(std::string_view text) {
  std::string key;
  // "My App (x64).exe" arrives here without its ending and gives "my_app_x64": separators become
  // underscores, and other characters outside a-z, 0-9 and "-" are dropped.
  for (const char c : ascii_lower(trim(text))) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') key += c;
    if (c == ' ' || c == '.' || c == '_') key += '_';
  }
  // If only underscores are left, npos + 1 wraps to 0 and the whole key is erased, so the result
  // is "app".
  key.erase(key.find_last_not_of('_') + 1);
  key.erase(0, key.find_first_not_of('_'));
  return key.empty() ? "app" : key.substr(0, kLongestKeyStem);
}

std::string key_stem(std::string_view exe_name) {
  if (exe_name.ends_with(".exe") || exe_name.ends_with(".EXE")) exe_name.remove_suffix(4);
  return sanitize_icon_key(exe_name);
}

// The low half of 64-bit FNV-1a. Stored recordings refer to keys made with it.
std::uint32_t path_hash(std::string_view path) {
  std::uint64_t hash = 0xcbf29ce484222325;
  // Lower case first, so spellings of a path that differ only in ASCII case share one key.
  for (const unsigned char byte : ascii_lower(path)) hash = (hash ^ byte) * 0x100000001b3;
  return std::uint32_t(hash);
}

std::string process_icon_alias_key(std::string_view exe_name) {
  return "proc_" + key_stem(trim(exe_name));
}

std::optional<std::string> target_window_icon(Foreground& foreground, const TargetApp& target) {
  const auto png_of = [](const std::optional<IconBitmap>& icon) {
    return icon ? icon_to_png(*icon) : std::nullopt;
  };
  auto png = png_of(foreground.window_icon(target.hwnd));
  if (!png && target.app_hwnd != target.hwnd) png = png_of(foreground.window_icon(target.app_hwnd));
  if (!png && target.exe_path) png = png_of(foreground.executable_icon(*target.exe_path));
  return png;
}

bool is_listable_icon(const fs::directory_entry& entry) {
  std::error_code error;
  if (entry.path().extension() != ".png") return false;
  // The status is that of the entry itself, so a symbolic link is skipped even if it leads to a
  // regular file.
  if (!fs::is_regular_file(entry.symlink_status(error))) return false;
  const std::uintmax_t size = entry.file_size(error);
  return !error && size > 0 && size <= kLargestIconFileBytes;
}

}  // namespace

std::string app_icon_key(const TargetApp& target) {
  if (!target.exe_path) return process_icon_alias_key(target.exe_name);
  return fmt::format("{}_{:08x}", key_stem(target.exe_name), path_hash(*target.exe_path));
}

AppIconCache::AppIconCache(Foreground& foreground, const fs::path& data_dir)
    : foreground_(foreground), folder_(data_dir / "app_icons") {}

std::optional<std::string> AppIconCache::ensure_app_icon(const TargetApp& target) {
  const std::string key = app_icon_key(target);
  if (path_exists(file_of(key))) return key;

  const auto png = target_window_icon(foreground_, target);
  if (!png || !add_file(key, *png)) return std::nullopt;
  // For the day when the same program runs with a path that cannot be read.
  if (!is_blank(target.exe_name)) add_file(process_icon_alias_key(target.exe_name), *png);
  return key;
}

std::map<std::string, std::string> AppIconCache::load_app_icons_map() const {
  std::map<std::string, std::string> icons;
  std::error_code error;
  // A folder that is missing or cannot be opened gives the end iterator at once, and so an empty
  // map.
  for (fs::directory_iterator entry(folder_, error), end;
       entry != end && icons.size() < kMostListedIcons; entry.increment(error)) {
    if (!is_listable_icon(*entry)) continue;
    const std::string key = path_to_utf8(entry->path().stem());
    // Reading by the key skips a file whose name is not valid Unicode.
    if (const auto png = read_file(file_of(key))) {
      icons[key] = "data:image/png;base64," + encode_base64(*png);
    }
  }
  return icons;
}

fs::path AppIconCache::file_of(const std::string& key) const {
  return folder_ / path_from_utf8(key + ".png");
}

bool AppIconCache::add_file(const std::string& key, std::string_view png) {
  const std::lock_guard lock(writing_);
  // Looked up again under the lock, because two threads may both have found the file missing in
  // `ensure_app_icon`.
  return path_exists(file_of(key)) || replace_file(file_of(key), png);
}

}  // namespace mirel

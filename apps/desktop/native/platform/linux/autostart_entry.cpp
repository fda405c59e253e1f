/*
 * Keeps the launch-at-login setting in a single desktop entry file, and caches nothing: each
 * question reads the file again, so a change made by the desktop's own settings is seen at once.
 * Enabling builds the whole text of the entry and replaces the file if it differs; disabling
 * deletes it. The paths of the file and of the executable are fixed at construction.
 */
#include "platform/linux/autostart_entry.h"

#include <mutex>

#include "core/base/files.h"
#include "core/base/system.h"
#include "core/base/text.h"
#include "platform/linux/glib_support.h"

namespace mirel {
namespace {

using KeyFile = std::unique_ptr<GKeyFile, ReleaseWith<g_key_file_unref>>;

constexpr const char* kGroup = G_KEY_FILE_DESKTOP_GROUP;

// One argument of a desktop entry's command line. The file's own escapes come on top of these.
std::string quote_argument(std::string_view argument) {
  // The path /opt/a b$c/100% becomes "/opt/a b\$c/100%%", quotes included. The key file then
  // doubles the backslash when it stores the value.
  std::string quoted = "\"";
  for (const char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    // A lone percent sign would start a field code, such as %f for a file.
    if (c == '%') quoted += '%';
    quoted += c;
  }
  return quoted + '"';
}

bool has_value(GKeyFile* entry, const char* key, std::string_view value) {
  // The raw text is compared exactly. An absent key gives null and so counts as not having the
  // value.
  const GText stored(g_key_file_get_value(entry, kGroup, key, nullptr));
  return stored && stored.get() == value;
}

class AutostartEntry final : public LaunchAtLogin {
 public:
  explicit AutostartEntry(const DesktopSetup& setup)
      : path_(fs::path(g_get_user_config_dir()) / "autostart" / (setup.identifier + ".desktop")),
        name_(setup.product_name),
        argument_(setup.login_argument),
        // Now, because the link stops naming a file once an update has replaced the executable.
        executable_(g_file_read_link("/proc/self/exe", nullptr)) {}

  Result<bool> is_enabled() override {
    if (!path_exists(path_)) return false;
    const auto text = read_file(path_);
    if (!text) return std::unexpected(text.error().detail);
    // A desktop's own settings switch an entry off by one of these keys, and leave the file.
    const KeyFile entry(g_key_file_new());
    // Text that does not parse as a key file means "not enabled", while a file that cannot be read
    // is reported as an error above.
    return g_key_file_load_from_data(entry.get(), text->data(), text->size(), {}, nullptr) &&
           !has_value(entry.get(), "Hidden", "true") &&
           !has_value(entry.get(), "X-GNOME-Autostart-enabled", "false");
  }

  Result<> enable() override {
    // This has to come before entry_text(), which uses the path without checking it for null.
    if (!executable_ || !is_valid_utf8(executable_.get())) {
      return failure("the program's path cannot be written into a desktop entry");
    }
    // Holds the comparison and the replacement together when two threads enable at once.
    const std::lock_guard lock(mutex_);
    const std::string text = entry_text();
    // A failed read compares unequal, so a missing file is written. So is an entry that was
    // switched off by a key or names another path, because its text differs.
    if (read_file(path_) == text) return {};
    if (const auto saved = replace_file(path_, text); !saved) {
      return std::unexpected(saved.error().detail);
    }
    return {};
  }

  Result<> disable() override {
    std::error_code error;
    // For a missing file this returns false and leaves the error clear.
    fs::remove(path_, error);
    if (error) return std::unexpected(system_error_text(error));
    return {};
  }

 private:
  std::string entry_text() const {
    // The login argument goes in unquoted, so it has to be valid command line text already.
    const std::string command = quote_argument(executable_.get()) + ' ' + argument_;
    const KeyFile entry(g_key_file_new());
    g_key_file_set_string(entry.get(), kGroup, "Type", "Application");
    g_key_file_set_string(entry.get(), kGroup, "Name", name_.c_str());
    g_key_file_set_string(entry.get(), kGroup, "Exec", command.c_str());
    g_key_file_set_boolean(entry.get(), kGroup, "Terminal", false);
    return GText(g_key_file_to_data(entry.get(), nullptr, nullptr)).get();
  }

  const fs::path path_;
  const std::string name_;
  const std::string argument_;
  const GText executable_;
  std::mutex mutex_;
};

}  // namespace

std::unique_ptr<LaunchAtLogin> make_autostart_entry(const DesktopSetup& setup) {
  return std::make_unique<AutostartEntry>(setup);
}

}  // namespace mirel

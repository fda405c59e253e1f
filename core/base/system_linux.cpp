/*
 * Implements the system functions with POSIX and glibc calls. A durable replacement takes two
 * calls: `write_durably` flushes the content of a new file, then `rename_durably` moves it into
 * place and flushes the folder. Failures come back as error codes taken from `errno`, or from the
 * return value for threads.
 */
#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "core/base/system.h"
#include "core/base/text.h"

namespace mirel {
namespace {

namespace fs = std::filesystem;

// Linux allows 16 bytes with the terminating zero, and a longer name is refused, not shortened.
constexpr std::size_t kLongestThreadName = 15;

std::error_code last_error() { return {errno, std::generic_category()}; }

// An unset, empty or relative value counts as absent.
std::optional<fs::path> absolute_path_in(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value == '/' ? std::optional<fs::path>(value) : std::nullopt;
}

std::error_code write_and_flush(int file, std::string_view content) {
  while (!content.empty()) {
    // `write` may take only part of the content, so the loop goes on with the rest; an interrupted
    // call is simply repeated.
    const ssize_t written = write(file, content.data(), content.size());
    if (written < 0 && errno != EINTR) return last_error();
    if (written > 0) content.remove_prefix(written);
  }
  return fsync(file) == 0 ? std::error_code() : last_error();
}

}  // namespace

std::optional<fs::path> local_app_data_folder() {
  if (auto folder = absolute_path_in("XDG_DATA_HOME")) return folder;
  if (const auto home = absolute_path_in("HOME")) return *home / ".local/share";
  return std::nullopt;
}

void set_thread_name(std::string_view name) {
  pthread_setname_np(pthread_self(), std::string(name.substr(0, kLongestThreadName)).c_str());
}

void release_freed_memory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

std::error_code run_on_new_thread(std::size_t stack_bytes, std::function<void()> body) {
  // `noexcept` ends the process if `body` throws. Passing a pointer to the local `body` works
  // because this function joins the thread before it returns.
  const auto start = [](void* function) noexcept -> void* {
    (*static_cast<std::function<void()>*>(function))();
    return nullptr;
  };
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, stack_bytes);
  pthread_t thread;
  const int error = pthread_create(&thread, &attributes, start, &body);
  pthread_attr_destroy(&attributes);
  if (error == 0) pthread_join(thread, nullptr);
  return {error, std::generic_category()};
}

std::string native_to_utf8(std::string_view text) { return to_valid_utf8(text); }

std::string system_error_text(std::error_code error) { return to_valid_utf8(error.message()); }

std::error_code write_durably(const fs::path& path, std::string_view content) {
  // A file left by a crash would keep its permissions.
  unlink(path.c_str());
  // `O_EXCL` insists on a new file, so the mode 0600, access for the owner only, really applies.
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (file < 0) return last_error();
  // The error is captured before `close`, which could change `errno`.
  const std::error_code error = write_and_flush(file, content);
  close(file);
  return error;
}

std::error_code rename_durably(const fs::path& from, const fs::path& to) {
  if (rename(from.c_str(), to.c_str()) != 0) return last_error();
  // The new name is an entry in the folder, which needs its own `fsync` to survive a power cut.
  // The rename has already happened, so a failure here is not reported.
  if (const int folder = open(to.parent_path().c_str(), O_RDONLY | O_CLOEXEC); folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return {};
}

}  // namespace mirel

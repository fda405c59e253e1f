/*
 * Implements the system functions with the Windows API, converting between UTF-16 and UTF-8 where
 * text crosses over. A durable replacement flushes a new file in `write_durably` and then moves it
 * with `rename_durably`, which retries while another program may hold a file open. Failures come
 * back as error codes in the system category, which `system_error_text` relies on to choose how to
 * word them.
 */
#include <windows.h>

#include <malloc.h>
#include <shlobj.h>

#include <algorithm>
#include <bit>

#include <fmt/core.h>

#include "core/base/system.h"
#include "core/base/text.h"

namespace mirel {
namespace {

namespace fs = std::filesystem;

// Virus scanners and the search indexer hold a file open for a moment after it was written.
constexpr int kRenameAttempts = 10;
// Ten attempts have nine pauses between them, so giving up takes at least about 90 ms.
constexpr DWORD kRenamePauseMs = 10;
// `WriteFile` takes a 32-bit size, so larger content goes out in pieces: 2.5 GiB takes writes of
// 1, 1 and 0.5 GiB.
constexpr std::size_t kLargestWriteBytes = 1 << 30;

std::error_code last_error() { return {static_cast<int>(GetLastError()), std::system_category()}; }

std::optional<fs::path> known_folder(REFKNOWNFOLDERID id) {
  PWSTR text = nullptr;
  std::optional<fs::path> folder;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &text))) folder = text;
  // The text must be freed whether or not the call succeeded, and freeing null does nothing.
  // `folder` has its own copy by now.
  CoTaskMemFree(text);
  return folder;
}

std::error_code write_and_flush(HANDLE file, std::string_view content) {
  while (!content.empty()) {
    const auto size = static_cast<DWORD>(std::min(content.size(), kLargestWriteBytes));
    DWORD written = 0;
    if (!WriteFile(file, content.data(), size, &written, nullptr)) return last_error();
    content.remove_prefix(written);
  }
  return FlushFileBuffers(file) ? std::error_code() : last_error();
}

}  // namespace

std::optional<fs::path> local_app_data_folder() {
  return known_folder(FOLDERID_RoamingAppData) ? known_folder(FOLDERID_LocalAppData) : std::nullopt;
}

void set_thread_name(std::string_view name) {
  // Looked up by name because early releases of Windows 10 lack it.
  const FARPROC address = GetProcAddress(GetModuleHandleW(L"kernel32"), "SetThreadDescription");
  const auto describe = std::bit_cast<HRESULT(WINAPI*)(HANDLE, PCWSTR)>(address);
  // Widens byte by byte, which is right for ASCII names only.
  if (describe) describe(GetCurrentThread(), std::wstring(name.begin(), name.end()).c_str());
}

void release_freed_memory() { _heapmin(); }

std::error_code run_on_new_thread(std::size_t stack_bytes, std::function<void()> body) {
  // `noexcept` ends the process if `body` throws. The pointer to the local `body` stays valid
  // because this function waits for the thread.
  const auto start = [](void* function) noexcept -> DWORD {
    (*static_cast<std::function<void()>*>(function))();
    return 0;
  };
  const HANDLE thread =
      CreateThread(nullptr, stack_bytes, start, &body, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (!thread) return last_error();
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return {};
}

std::string native_to_utf8(std::wstring_view text) {
  const auto convert = [&](char* out, int size) {
    return WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out, size,
                               nullptr, nullptr);
  };
  // The first call, with no buffer, returns the length needed and the second fills the string. The
  // length of `text` is passed explicitly, so no terminating zero is counted or written.
  std::string utf8(convert(nullptr, 0), '\0');
  convert(utf8.data(), static_cast<int>(utf8.size()));
  return utf8;
}

std::string system_error_text(std::error_code error) {
  if (error.category() != std::system_category()) return to_valid_utf8(error.message());
  // `message` would answer in the legacy code page, which garbles most languages.
  const auto code = static_cast<DWORD>(error.value());
  wchar_t text[512];
  // Inserts are ignored because there are no arguments to fill placeholders such as %1.
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, code, 0, text, std::size(text), nullptr);
  // Code 5 without a message would read "Windows error 0x00000005".
  if (length == 0) return fmt::format("Windows error 0x{:08X}", code);
  // System messages end with a line break, which `trim` removes.
  return std::string(trim(native_to_utf8({text, length})));
}

std::error_code write_durably(const fs::path& path, std::string_view content) {
  // `CREATE_ALWAYS` empties a file that is already there, and the share mode 0 keeps others from
  // opening it until it is closed.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return last_error();
  const std::error_code error = write_and_flush(file, content);
  CloseHandle(file);
  return error;
}

std::error_code rename_durably(const fs::path& from, const fs::path& to) {
  for (int attempt = 1;; ++attempt) {
    // Write-through makes the call return only once the move is on the disk.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return {};
    }
    // Every failure is retried, whatever its cause, and the error of the last attempt is the one
    // reported.
    if (attempt == kRenameAttempts) return last_error();
    Sleep(kRenamePauseMs);
  }
}

}  // namespace mirel

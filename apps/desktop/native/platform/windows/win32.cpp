#include "platform/windows/win32.h"

#include <objbase.h>

namespace mirel {
namespace {

constexpr DWORD kLongestPath = 32768;

}  // namespace

std::wstring to_wide(std::string_view text) {
  const auto convert = [&](wchar_t* out, int size) {
    return MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out, size);
  };
  std::wstring wide(convert(nullptr, 0), L'\0');
  convert(wide.data(), static_cast<int>(wide.size()));
  return wide;
}

std::string error_text(DWORD error) {
  return system_error_text({static_cast<int>(error), std::system_category()});
}

std::filesystem::path executable_path() {
  std::wstring path(kLongestPath, L'\0');
  return path.substr(0, GetModuleFileNameW(nullptr, path.data(), kLongestPath));
}

Result<FARPROC> load_shipped_function(const std::filesystem::path& dll, const char* name) {
  const std::filesystem::path path = executable_path().replace_filename(dll);
  const HMODULE library = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (const FARPROC function = library ? GetProcAddress(library, name) : nullptr) return function;
  const std::string reason = last_error_text();
  return failure("cannot load {}: {}", native_to_utf8(path.native()), reason);
}

ComText::~ComText() { CoTaskMemFree(text_); }

ComApartment::ComApartment(Kind kind)
    : entered_(SUCCEEDED(CoInitializeEx(
          nullptr, kind == SingleThreaded ? COINIT_APARTMENTTHREADED : COINIT_MULTITHREADED))) {}

ComApartment::~ComApartment() {
  if (entered_) CoUninitialize();
}

}  // namespace mirel

// What every part of the Windows port needs: text, errors, handles and COM.
#pragma once

#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/base/log.h"
#include "core/base/result.h"
#include "core/base/system.h"

namespace mirel {

// What is not valid UTF-8 becomes U+FFFD. `native_to_utf8` is the way back.
std::wstring to_wide(std::string_view text);

// The system's description of an error code or an HRESULT.
std::string error_text(DWORD error);
inline std::string last_error_text() { return error_text(GetLastError()); }

std::filesystem::path executable_path();

// A function of a DLL in the executable's own folder. No other folder is searched, so nobody can
// plant a DLL of that name. The DLL stays loaded.
Result<FARPROC> load_shipped_function(const std::filesystem::path& dll, const char* name);

// Owns a handle that `Release` gives back: `Owned<HICON, DestroyIcon>`.
template <auto Release>
struct Releaser {
  void operator()(auto* handle) const { Release(handle); }
};
template <class Handle, auto Release>
using Owned = std::unique_ptr<std::remove_pointer_t<Handle>, Releaser<Release>>;

using OwnedHandle = Owned<HANDLE, CloseHandle>;

// An event that releases one wait each time it is set.
inline OwnedHandle make_event() {
  return OwnedHandle(CreateEventW(nullptr, FALSE, FALSE, nullptr));
}

// For a callback of ours that Windows calls: no exception may travel through the system's frames.
void call_from_system(const auto& callback) try {
  callback();
} catch (const std::exception& exception) {
  kAppLog.error("Callback failed: {}", exception.what());
}

// A text that a COM call allocates for its caller.
class ComText {
 public:
  ComText() = default;
  ComText(const ComText&) = delete;
  ~ComText();

  wchar_t** receive() { return &text_; }
  // Empty when the call gave none.
  std::wstring_view view() const { return text_ ? text_ : L""; }

 private:
  wchar_t* text_ = nullptr;
};

// Lets the calling thread use COM while it lives. A thread that is already in an apartment of the
// other kind stays there.
class ComApartment {
 public:
  enum Kind { SingleThreaded, MultiThreaded };

  explicit ComApartment(Kind kind);
  ComApartment(const ComApartment&) = delete;
  ~ComApartment();

 private:
  bool entered_;
};

}  // namespace mirel

#include "platform/windows/save_dialog.h"

#include <commdlg.h>

#include <fmt/core.h>

namespace mirel {
namespace {

// The longest path that Windows takes anywhere, with its terminating zero.
constexpr DWORD kLongestPath = 32768;

std::wstring title_of(HWND window) {
  std::wstring title(GetWindowTextLengthW(window) + 1, L'\0');
  title.resize(GetWindowTextW(window, title.data(), static_cast<int>(title.size())));
  return title;
}

}  // namespace

Result<std::optional<std::filesystem::path>> ask_where_to_save(
    HWND owner, const std::filesystem::path& suggested) {
  std::wstring file = suggested.filename().native();
  if (file.size() >= kLongestPath) file.clear();
  file.resize(kLongestPath, L'\0');
  const std::wstring folder = suggested.parent_path().native();
  // A name typed without an ending gets that of the suggestion, so that the file is still offered
  // where files of its kind are opened.
  const std::wstring ending = suggested.extension().native();

  // Without a hook or a template of ours, Windows shows its current kind of dialog.
  OPENFILENAMEW dialog{
      .lStructSize = sizeof(OPENFILENAMEW),
      .hwndOwner = owner,
      .lpstrFile = file.data(),
      .nMaxFile = kLongestPath,
      .lpstrInitialDir = folder.empty() ? nullptr : folder.c_str(),
      .Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR,
      .lpstrDefExt = ending.empty() ? nullptr : ending.c_str() + 1,
  };
  if (GetSaveFileNameW(&dialog)) return std::filesystem::path(file.c_str());
  if (const DWORD error = CommDlgExtendedError()) {
    return failure("the Save dialog failed with error {:#x}", error);
  }
  return std::nullopt;
}

void report_save_failure(HWND owner, std::string_view reason) {
  const std::wstring text = to_wide(fmt::format("The file could not be saved: {}", reason));
  MessageBoxW(owner, text.c_str(), title_of(owner).c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace mirel

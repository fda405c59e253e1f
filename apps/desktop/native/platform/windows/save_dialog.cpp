#include "platform/windows/save_dialog.h"

#include <commdlg.h>

#include <deque>

#include <fmt/core.h>

namespace mirel {
namespace {

namespace fs = std::filesystem;

// The longest path that Windows takes anywhere, with its terminating zero.
constexpr DWORD kLongestPath = 32768;

std::wstring title_of(HWND window) {
  std::wstring title(GetWindowTextLengthW(window) + 1, L'\0');
  title.resize(GetWindowTextW(window, title.data(), static_cast<int>(title.size())));
  return title;
}

// Without a hook or a template of ours, Windows shows its current kind of dialog. It is given no
// ending to append, since it would append only the first three letters of a longer one.
Result<std::optional<fs::path>> show_save_dialog(HWND owner, const fs::path& proposed) {
  std::wstring file = proposed.filename().native();
  if (file.size() >= kLongestPath) file.clear();
  file.resize(kLongestPath, L'\0');
  const std::wstring folder = proposed.parent_path().native();
  OPENFILENAMEW dialog{
      .lStructSize = sizeof(OPENFILENAMEW),
      .hwndOwner = owner,
      .lpstrFile = file.data(),
      .nMaxFile = kLongestPath,
      .lpstrInitialDir = folder.empty() ? nullptr : folder.c_str(),
      .Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR,
  };
  if (GetSaveFileNameW(&dialog)) return fs::path(file.c_str());
  if (const DWORD error = CommDlgExtendedError()) {
    return failure("the Save dialog failed with error {:#x}", error);
  }
  return std::nullopt;
}

// The dialog asked about the name as it was typed, not about the one with the ending.
bool may_replace(HWND owner, const fs::path& file) {
  std::error_code unknown;
  if (!fs::exists(file, unknown)) return true;
  const std::wstring question =
      file.filename().native() + L" already exists.\nDo you want to replace it?";
  return MessageBoxW(owner, question.c_str(), title_of(owner).c_str(),
                     MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

struct DialogTurns {
  bool open = false;
  std::deque<EventLoop::Job> waiting;
};

DialogTurns& dialog_turns() {
  static DialogTurns turns;
  return turns;
}

}  // namespace

// A name typed without an ending gets that of the suggestion, so that the file is still offered
// where files of its kind are opened.
Result<std::optional<fs::path>> ask_where_to_save(HWND owner, const fs::path& suggested) {
  for (fs::path proposed = suggested;;) {
    auto answer = show_save_dialog(owner, proposed);
    if (!answer || !*answer || (*answer)->has_extension() || !suggested.has_extension()) {
      return answer;
    }
    proposed = (*answer)->concat(suggested.extension().native());
    if (may_replace(owner, proposed)) return proposed;
  }
}

void report_save_failure(HWND owner, std::string_view reason) {
  const std::wstring text = to_wide(fmt::format("The file could not be saved: {}", reason));
  MessageBoxW(owner, text.c_str(), title_of(owner).c_str(), MB_OK | MB_ICONERROR);
}

void ask_in_turn(EventLoop::Job ask) {
  DialogTurns& turns = dialog_turns();
  if (turns.open) return turns.waiting.push_back(std::move(ask));
  turns.open = true;
  ask();
  while (!turns.waiting.empty()) {
    EventLoop::Job next = std::move(turns.waiting.front());
    turns.waiting.pop_front();
    next();
  }
  turns.open = false;
}

}  // namespace mirel

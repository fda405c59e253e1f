#include "platform/windows/input_access.h"

#include <optional>

#include "platform/windows/win32.h"

namespace mirel {
namespace {

std::optional<DWORD> integrity_level_of(HANDLE process) {
  HANDLE opened = nullptr;
  if (!process || !OpenProcessToken(process, TOKEN_QUERY, &opened)) return std::nullopt;
  const OwnedHandle token(opened);

  struct {
    TOKEN_MANDATORY_LABEL label;
    BYTE room_for_its_sid[SECURITY_MAX_SID_SIZE];
  } answer;
  DWORD size = 0;
  if (!GetTokenInformation(token.get(), TokenIntegrityLevel, &answer, sizeof answer, &size)) {
    return std::nullopt;
  }
  return *GetSidSubAuthority(answer.label.Label.Sid, 0);
}

}  // namespace

bool foreground_window_outranks_us() {
  DWORD process_id = 0;
  if (!GetWindowThreadProcessId(GetForegroundWindow(), &process_id)) return false;
  const OwnedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
  const auto theirs = integrity_level_of(process.get());
  const auto ours = integrity_level_of(GetCurrentProcess());
  return theirs && ours && *theirs > *ours;
}

bool another_desktop_has_the_input() {
  BOOL has_input = TRUE;
  return GetUserObjectInformationW(GetThreadDesktop(GetCurrentThreadId()), UOI_IO, &has_input,
                                   sizeof has_input, nullptr) &&
         !has_input;
}

}  // namespace mirel

#include "platform/windows/services.h"
#include "platform/windows/win32.h"

namespace mirel {
namespace {

constexpr wchar_t kRunKey[] = LR"(Software\Microsoft\Windows\CurrentVersion\Run)";

Result<> outcome_of(LSTATUS status) {
  if (status == ERROR_SUCCESS) return {};
  return std::unexpected(error_text(status));
}

class RunKeyEntry final : public LaunchAtLogin {
 public:
  explicit RunKeyEntry(const DesktopSetup& setup)
      : name_(to_wide(setup.product_name)),
        command_(L'"' + executable_path().native() + L"\" " + to_wide(setup.login_argument)) {}

  // An entry that a copy in another folder left behind does not start this executable.
  Result<bool> is_enabled() override {
    std::wstring stored(command_.size() + 1, L'\0');
    DWORD size = command_bytes();
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, kRunKey, name_.c_str(), RRF_RT_REG_SZ,
                                        nullptr, stored.data(), &size);
    if (status == ERROR_SUCCESS) return command_ == stored.c_str();
    if (status == ERROR_FILE_NOT_FOUND || status == ERROR_MORE_DATA) return false;
    return std::unexpected(error_text(status));
  }

  Result<> enable() override {
    return outcome_of(RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, name_.c_str(), REG_SZ,
                                      command_.c_str(), command_bytes()));
  }

  Result<> disable() override {
    const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, name_.c_str());
    return outcome_of(status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status);
  }

 private:
  DWORD command_bytes() const { return (command_.size() + 1) * sizeof(wchar_t); }

  const std::wstring name_;
  const std::wstring command_;
};

}  // namespace

std::unique_ptr<LaunchAtLogin> make_launch_at_login(const DesktopSetup& setup) {
  return std::make_unique<RunKeyEntry>(setup);
}

}  // namespace mirel

// One named event is both the claim and the doorbell: whoever creates it is the running copy, and
// whoever finds it sets it. It vanishes with its holder, however that ends.
#include "platform/port.h"
#include "platform/windows/win32.h"

#include <sddl.h>

namespace mirel {
namespace {

// People run the program as administrator to dictate into elevated windows. By default an ordinary
// start could then not reach it. The name is private to the login session either way.
constexpr wchar_t kOpenToSignedInUsers[] = L"D:(A;;GA;;;AU)";

class EventClaim final : public SingleInstance {
 public:
  explicit EventClaim(OwnedHandle event) : event_(std::move(event)) {}

  ~EventClaim() override {
    if (wait_) UnregisterWaitEx(wait_, INVALID_HANDLE_VALUE);  // waits for a running callback
  }

  void listen(std::function<void()> on_second_instance) override {
    on_second_instance_ = std::move(on_second_instance);
    RegisterWaitForSingleObject(&wait_, event_.get(), on_event, this, INFINITE, WT_EXECUTEDEFAULT);
  }

 private:
  static void CALLBACK on_event(void* self, BOOLEAN) {
    static_cast<EventClaim*>(self)->on_second_instance_();
  }

  const OwnedHandle event_;
  std::function<void()> on_second_instance_;
  HANDLE wait_ = nullptr;
};

}  // namespace

Result<std::unique_ptr<SingleInstance>> claim_single_instance(std::string_view identifier) {
  SECURITY_ATTRIBUTES access{.nLength = sizeof access};
  ConvertStringSecurityDescriptorToSecurityDescriptorW(kOpenToSignedInUsers, SDDL_REVISION_1,
                                                       &access.lpSecurityDescriptor, nullptr);
  const Owned<HLOCAL, LocalFree> descriptor(access.lpSecurityDescriptor);

  const std::wstring name = L"Local\\" + to_wide(identifier);
  OwnedHandle event(CreateEventW(&access, FALSE, FALSE, name.c_str()));
  if (!event) return std::unexpected(last_error_text());
  if (GetLastError() != ERROR_ALREADY_EXISTS) return std::make_unique<EventClaim>(std::move(event));

  // Only the process that the user has just started may take the foreground, unless it passes that
  // right on. Without it the running copy's window would merely flash in the taskbar.
  AllowSetForegroundWindow(ASFW_ANY);
  SetEvent(event.get());
  return nullptr;
}

}  // namespace mirel

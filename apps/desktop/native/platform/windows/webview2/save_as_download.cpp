#include "platform/windows/webview2/save_as_download.h"

#include <filesystem>

#include <fmt/core.h>

#include "platform/windows/save_dialog.h"

namespace mirel {
namespace {

using Microsoft::WRL::ComPtr;

std::string describe(COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON reason) {
  switch (reason) {
    case COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_FILE_ACCESS_DENIED: return "access is denied";
    case COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_FILE_NO_SPACE: return "the disk is full";
    case COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_FILE_NAME_TOO_LONG: return "the path is too long";
    case COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_FILE_BLOCKED_BY_POLICY:
      return "a policy of this computer forbids it";
    default:
      return fmt::format("the browser stopped writing it (reason {})", static_cast<int>(reason));
  }
}

// The user stopped it, or the program is ending: nothing to tell.
bool is_wanted(COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON reason) {
  return reason == COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_USER_CANCELED ||
         reason == COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_USER_SHUTDOWN ||
         reason == COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_USER_PAUSED;
}

void tell_failure(const PageHost& host, std::string reason) {
  host.run_later([owner = host.window, reason = std::move(reason)]() mutable {
    ask_in_turn([owner, reason = std::move(reason)] { report_save_failure(owner, reason); });
  });
}

// Without the browser's own list of downloads, nothing else would show that the file is missing.
void report_interruption(ICoreWebView2DownloadOperation& operation, const PageHost& host,
                         ComHandlers& handlers) {
  const auto on_change = [&host](ICoreWebView2DownloadOperation* changed, IUnknown*) {
    COREWEBVIEW2_DOWNLOAD_STATE state{};
    COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON reason{};
    if (SUCCEEDED(changed->get_State(&state)) && state == COREWEBVIEW2_DOWNLOAD_STATE_INTERRUPTED &&
        SUCCEEDED(changed->get_InterruptReason(&reason)) && !is_wanted(reason)) {
      tell_failure(host, describe(reason));
    }
  };
  const auto handler = handlers.make<ICoreWebView2StateChangedEventHandler>(
      IID_ICoreWebView2StateChangedEventHandler, on_change);
  EventRegistrationToken token{};
  operation.add_StateChanged(handler.Get(), &token);
}

// A dialog must not open inside the browser's event, whose deferral holds the download meanwhile.
void ask(ComPtr<ICoreWebView2DownloadStartingEventArgs> download,
         ComPtr<ICoreWebView2Deferral> deferral, const std::filesystem::path& suggested,
         const PageHost& host) {
  const Result<std::optional<std::filesystem::path>> answer =
      ask_where_to_save(host.window, suggested);
  std::optional<std::string> trouble;
  bool chosen = false;
  if (!answer) {
    trouble = answer.error();
  } else if (*answer) {
    chosen = SUCCEEDED(download->put_ResultFilePath((*answer)->c_str()));
    if (!chosen) trouble = "the browser does not take that path";
  }
  if (!chosen) download->put_Cancel(TRUE);
  deferral->Complete();
  if (trouble) report_save_failure(host.window, *trouble);
}

}  // namespace

void save_as(ICoreWebView2DownloadStartingEventArgs& download, const PageHost& host,
             ComHandlers& handlers) {
  ComText suggested;
  ComPtr<ICoreWebView2DownloadOperation> operation;
  ComPtr<ICoreWebView2Deferral> deferral;
  // Failing that, the browser saves the file as it would have done anyway, and says so.
  if (FAILED(download.get_ResultFilePath(suggested.receive())) ||
      FAILED(download.get_DownloadOperation(operation.GetAddressOf())) ||
      FAILED(download.GetDeferral(deferral.GetAddressOf()))) {
    return;
  }
  download.put_Handled(TRUE);
  report_interruption(*operation.Get(), host, handlers);
  host.run_later([download = ComPtr<ICoreWebView2DownloadStartingEventArgs>(&download),
                  deferral = std::move(deferral),
                  suggested = std::filesystem::path(suggested.view()), &host]() mutable {
    ask_in_turn([download = std::move(download), deferral = std::move(deferral),
                 suggested = std::move(suggested), &host]() mutable {
      ask(std::move(download), std::move(deferral), suggested, host);
    });
  });
}

}  // namespace mirel

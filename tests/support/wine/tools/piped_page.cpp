// A web view without a browser. The test plays the studio's page: each line of the program's
// standard input is a message from it, and each message to it is a line of standard output. A line
// "!fail <description>" plays a browser that has failed.
#include <cstdlib>
#include <thread>

#include "platform/windows/native_window.h"
#include "platform/windows/page.h"
#include "shell/app_context.h"
#include "tests/support/wine/tools/lines.h"

namespace mirel {
namespace {

constexpr UINT kLoad = WM_APP;
constexpr UINT kLineRead = WM_APP + 1;

void forward_lines(HWND window) {
  while (const auto line = read_line()) {
    SendMessageW(window, kLineRead, 0, reinterpret_cast<LPARAM>(line->c_str()));
  }
}

class PipedPage final : public Page {
 public:
  explicit PipedPage(const PageHost& host) : host_(host) {
    inbox_.create({}, std::bind_front(&PipedPage::on_message, this)).value();
    PostMessageW(inbox_.handle(), kLoad, 0, 0);
  }

  void fit(const RECT&, bool) override {}
  void take_focus() override {}
  void post_message(const std::wstring& message) override { write_line(native_to_utf8(message)); }

 private:
  std::optional<LRESULT> on_message(UINT message, WPARAM, LPARAM line) {
    if (message == kLoad) load();
    if (message == kLineRead) take(reinterpret_cast<const char*>(line));
    return std::nullopt;
  }

  void take(std::string_view line) {
    constexpr std::string_view kFailure = "!fail ";
    if (line.starts_with(kFailure))
      return host_.on_failure(std::string(line.substr(kFailure.size())));
    host_.receive(host_.start_url(), to_wide(line));
  }

  void load() {
    host_.on_ready();
    if (!host_.respond(host_.start_url()).body) return host_.on_failure("the page is not embedded");
    host_.setup.on_new_document();
    if (host_.definition.label == kStudioLabel)
      std::thread(forward_lines, inbox_.handle()).detach();
  }

  const PageHost& host_;
  NativeWindow inbox_;
};

}  // namespace

Result<std::unique_ptr<Page>> open_page(const PageHost& host) {
  if (std::getenv("WITHOUT_BROWSER")) return failure("there is no browser");
  return std::make_unique<PipedPage>(host);
}

}  // namespace mirel

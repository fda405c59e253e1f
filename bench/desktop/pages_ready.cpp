// Prints "ready" for each of the two pages once it is drawn. Without arguments it is the shipped
// program, whose pages must first have their snapshot. With --empty it is the
// yardstick: the same two windows on the same port, around empty pages and nothing else, each in
// a web process of its own.
//
// The linker routes the program's call of `open_desktop` through this file (bench/CMakeLists.txt).

#include <cstdio>

#include "app/run.h"
#include "platform/port.h"
#include "shell/app_context.h"

namespace mirel {

Result<Desktop> open_real_desktop(const DesktopSetup&) asm("__real_" OPEN_DESKTOP);
Result<Desktop> open_watched_desktop(const DesktopSetup&) asm("__wrap_" OPEN_DESKTOP);

namespace {

constexpr char kProbeScript[] = R"(;{
  const port = window.__MIREL_PORT__, deliver = port.onmessage;
  window.reportOnceDrawn = () => requestAnimationFrame(() => setTimeout(() => port.post('ready')));
  port.onmessage = (text) => {
    deliver(text);
    if (text.includes('"modelId"')) reportOnceDrawn();
  };
})";
constexpr char kEmptyPage[] = "<script>onload = reportOnceDrawn</script>";

class WatchedWindows final : public WindowSystem {
 public:
  explicit WatchedWindows(std::unique_ptr<WindowSystem> real) : real_(std::move(real)) {}

  Result<std::unique_ptr<Window>> create_window(const WindowDefinition& definition,
                                                WebViewSetup web_view,
                                                std::function<void()> on_close_request) override {
    web_view.script += kProbeScript;
    web_view.on_message = [pass_on = web_view.on_message](auto source_url, auto message) {
      if (message != "ready") return pass_on(source_url, message);
      std::puts("ready");
      std::fflush(stdout);
    };
    return real_->create_window(definition, std::move(web_view), std::move(on_close_request));
  }

  std::string local_origin() const override { return real_->local_origin(); }
  Result<std::unique_ptr<TrayIcon>> create_tray_icon(TraySetup setup) override {
    return real_->create_tray_icon(std::move(setup));
  }
  Result<> run(std::function<void()> on_quit) override { return real_->run(std::move(on_quit)); }
  void exit() override { real_->exit(); }

 private:
  std::unique_ptr<WindowSystem> real_;
};

int show_empty_pages(const std::filesystem::path& data_dir) {
  const Desktop desktop = open_watched_desktop({.product_name = "Empty",
                                                .identifier = std::string(kIdentifier),
                                                .data_dir = data_dir,
                                                .web_process_per_view = true})
                              .value();
  WindowSystem& system = *desktop.window_system;
  const WebViewSetup empty_page{.url = system.local_origin() + "/",
                                .serve =
                                    [](auto) {
                                      return PageFile{"text/html", kEmptyPage};
                                    },
                                .on_new_document = [] {}};
  const AppContext context = build_app_context({}).value();
  std::vector<std::unique_ptr<Window>> windows;
  for (const WindowDefinition& definition : context.windows) {
    windows.push_back(system.create_window(definition, empty_page, [] {}).value());
  }
  windows.back()->show_without_focus();
  return system.run([&] { system.exit(); }) ? 0 : 1;
}

}  // namespace

Result<Desktop> open_watched_desktop(const DesktopSetup& setup) {
  auto desktop = open_real_desktop(setup);
  if (desktop) {
    desktop->window_system = std::make_unique<WatchedWindows>(std::move(desktop->window_system));
  }
  return desktop;
}

}  // namespace mirel

int main(int argc, char** argv) {
  if (argc == 3 && argv[1] == std::string_view("--empty")) return mirel::show_empty_pages(argv[2]);
  return mirel::run(argc, argv, "localhost");
}

/*
 * Supplies windows, tray icons and the run loop on Windows, all built on one shared EventLoop.
 * open_window_system opens that loop before it builds the object, so a loop that fails to open is
 * reported before any window can exist. Windows and tray icons are handed the same loop that run
 * and exit act on.
 */
#include "platform/windows/page_window.h"
#include "platform/windows/services.h"
#include "platform/windows/tray_icon.h"

namespace mirel {
namespace {

class Win32WindowSystem final : public WindowSystem {
 public:
  Win32WindowSystem(std::shared_ptr<EventLoop> loop, std::filesystem::path user_data_folder)
      : loop_(std::move(loop)), user_data_folder_(std::move(user_data_folder)) {}

  std::string local_origin() const override { return std::string(kLocalOrigin); }

  Result<std::unique_ptr<Window>> create_window(const WindowDefinition& definition,
                                                WebViewSetup web_view,
                                                std::function<void()> on_close_request) override {
    // Every window gets the same user data folder, the "webview" directory below the data
    // directory in the setup.
    return open_page_window(loop_, {definition, std::move(web_view), user_data_folder_},
                            std::move(on_close_request));
  }

  Result<std::unique_ptr<TrayIcon>> create_tray_icon(TraySetup setup) override {
    return open_tray_icon(loop_, std::move(setup));
  }

  Result<> run(std::function<void()> on_quit_request) override {
    return loop_->run(std::move(on_quit_request));
  }

  void exit() override { loop_->exit(); }

 private:
  const std::shared_ptr<EventLoop> loop_;
  const std::filesystem::path user_data_folder_;
};

}  // namespace

Result<std::unique_ptr<WindowSystem>> open_window_system(const DesktopSetup& setup) {
  auto loop = EventLoop::open();
  if (!loop) return std::unexpected(loop.error());
  return std::make_unique<Win32WindowSystem>(std::move(*loop), setup.data_dir / "webview");
}

}  // namespace mirel

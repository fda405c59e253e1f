#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/base/result.h"
#include "platform/tray_icon.h"
#include "platform/web_view.h"
#include "platform/window.h"

namespace mirel {

// The event loop and what lives on it. For the main thread, except where noted.
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // Scheme and host under which the web views reach the embedded pages, without a final slash.
  virtual std::string local_origin() const = 0;
  // A request to close the window only calls `on_close_request`.
  virtual Result<std::unique_ptr<Window>> create_window(const WindowDefinition& definition,
                                                        WebViewSetup web_view,
                                                        std::function<void()> on_close_request) = 0;
  virtual Result<std::unique_ptr<TrayIcon>> create_tray_icon(TraySetup setup) = 0;

  // Runs until `exit`, then takes the tray icon and the windows off the screen. `on_quit_request`
  // is to end the program by the way the user's Quit takes, which calls `exit` in the end. It is
  // called when the system asks the program to end (by a signal, or because the user logs out), and
  // when a web view turns out to be unusable, after which `run` fails.
  virtual Result<> run(std::function<void()> on_quit_request) = 0;
  // Callable from any thread.
  virtual void exit() = 0;
};

}  // namespace mirel

// The program's windows and the traffic between their pages and the core: it serves the pages,
// checks and routes their calls, and brings them events.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"
#include "platform/window_system.h"
#include "shell/app_context.h"
#include "shell/request.h"

namespace mirel {

class PageChannel;

// Made, given its handlers and destroyed on the main thread, outside `WindowSystem::run`; the
// handlers run inside it. The window system must outlive the shell.
class Shell {
 public:
  // False when it knows no command of that name; the shell then tells the page so.
  using InvokeHandler = std::function<bool(Request request)>;
  using CloseRequestHandler = std::function<void(std::string_view label)>;

  // Creates the context's windows, in order.
  static Result<std::unique_ptr<Shell>> create(AppContext context, WindowSystem& window_system);
  ~Shell();

  // Gets the calls that local pages make of the program's own commands.
  void set_invoke_handler(InvokeHandler handler) { invoke_handler_ = std::move(handler); }
  // A window never closes by itself.
  void set_close_request_handler(CloseRequestHandler handler) {
    close_request_handler_ = std::move(handler);
  }

  // Null for an unknown label. Callable from any thread.
  Window* window(std::string_view label) const;

  // Sends an event to the pages that listen for it. Callable from any thread; never waits for a
  // page or for the main thread, and events arrive in the order in which they were emitted.
  void emit(std::string_view event, std::string_view json_payload) const;

 private:
  struct OpenWindow {
    std::string_view label;
    std::unique_ptr<Window> window;
    std::shared_ptr<PageChannel> channel;
  };

  Shell(AppContext context, const std::string& local_origin);

  Result<> open_window(const WindowDefinition& definition, WindowSystem& window_system);
  Origin origin_of(std::string_view url) const;
  void route(const std::shared_ptr<PageCall>& call, std::string_view label, Origin origin);

  const AppContext context_;
  const std::string local_root_;
  InvokeHandler invoke_handler_ = [](Request) { return false; };
  CloseRequestHandler close_request_handler_ = [](std::string_view) {};
  std::vector<OpenWindow> windows_;
};

}  // namespace mirel

/*
 * Opens the context's windows and joins each page to the core through a channel of its own. A
 * page's message goes through `PageCall::read` to `route`, which checks command, window label and
 * origin before the event commands or the invoke handler get the call. Events go the other way,
 * from `emit` to every window's channel. The window callbacks capture `this`, so they must not run
 * once the shell is gone.
 */
#include "shell/shell.h"

#include <algorithm>

#include "shell/event_commands.h"
#include "shell/page_call.h"
#include "shell/page_channel.h"

namespace mirel {
namespace {

constexpr std::string_view kBridgeScript =
#include "bridge.js.inc"
    ;

}  // namespace

Result<std::unique_ptr<Shell>> Shell::create(AppContext context, WindowSystem& window_system) {
  std::unique_ptr<Shell> shell(new Shell(std::move(context), window_system.local_origin()));
  // Walks the shell's own context, because the parameter was moved from on the line above.
  for (const WindowDefinition& definition : shell->context_.windows) {
    if (const auto opened = shell->open_window(definition, window_system); !opened) {
      return failure("Failed to setup app: {}", opened.error());
    }
  }
  return shell;
}

Shell::Shell(AppContext context, const std::string& local_origin)
    : context_(std::move(context)), local_root_(local_origin + '/') {}

// The windows are destroyed only after this body, so a channel that outlives them has already lost
// its pointer to the web view.
Shell::~Shell() {
  // Requests that are still under way keep their channel.
  for (const OpenWindow& open : windows_) open.channel->set_web_view(nullptr);
}

Window* Shell::window(std::string_view label) const {
  const auto open = std::ranges::find(windows_, label, &OpenWindow::label);
  return open == windows_.end() ? nullptr : open->window.get();
}

void Shell::emit(std::string_view event, std::string_view json_payload) const {
  for (const OpenWindow& open : windows_) open.channel->emit(event, json_payload);
}

Result<> Shell::open_window(const WindowDefinition& definition, WindowSystem& window_system) {
  const std::string_view label = definition.label;
  const auto channel = std::make_shared<PageChannel>();
  WebViewSetup web_view{
      .url = local_root_ + definition.url,
      .script = std::string(kBridgeScript),
      .serve = [this](std::string_view path) { return load_page_file(context_.assets, path); },
      .on_message =
          [this, label, channel](std::string_view source_url, std::string_view message) {
            if (const auto call = PageCall::read(message, channel)) {
              route(call, label, origin_of(source_url));
            }
          },
      .on_new_document = [channel] { channel->begin_document(); },
  };
  auto window = window_system.create_window(definition, std::move(web_view),
                                            [this, label] { close_request_handler_(label); });
  if (!window) return std::unexpected(window.error());
  // The callbacks need the channel before the window exists, so it learns of its web view only
  // now.
  channel->set_web_view(&(*window)->web_view());
  windows_.push_back({label, std::move(*window), channel});
  return {};
}

Origin Shell::origin_of(std::string_view url) const {
  // The slash ends the host, so no longer host name, port or user name can pass for it.
  return url.starts_with(local_root_) ? Origin::Local : Origin::Remote;
}

void Shell::route(const std::shared_ptr<PageCall>& call, std::string_view label, Origin origin) {
  const std::string_view command = call->command();
  // Permission comes before existence: a command that is both unknown and not permitted gets the
  // ACL answer, and "not found" goes only to callers that passed the check.
  if (!is_call_allowed(context_.permissions, command, label, origin)) {
    return call->answer(failure("Command {} not allowed by ACL", command));
  }
  const bool is_known =
      is_shell_command(command) ? run_event_command(call) : invoke_handler_(Request(call));
  if (!is_known) call->answer(failure("Command {} not found", command));
}

}  // namespace mirel

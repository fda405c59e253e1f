/*
 * Lets a page add and remove event listeners on its own channel. run_event_command picks the
 * command by name, and run_with_arguments reads the event and the number, runs the body and
 * replies with its result. An argument that cannot be read rejects the call before the body runs.
 */
#include "shell/event_commands.h"

#include "shell/arguments.h"

namespace mirel {
namespace {

// Both commands take the name of an event and one number.
template <class Body>
void run_with_arguments(Request request, std::string_view number_name, Body body) {
  auto event = read_argument<std::string>(request, "event");
  if (!event) return request.reply(event);
  const auto number = read_argument<std::uint64_t>(request, number_name);
  if (!number) return request.reply(std::unexpected(number.error()));
  request.reply(body(std::move(*event), *number));
}

}  // namespace

bool run_event_command(const std::shared_ptr<PageCall>& call) {
  if (call->command() == "plugin:event|listen") {
    const auto listen = [&](std::string event, std::uint64_t callback_id) -> Result<std::string> {
      // This second Request serves only to read an argument. Dropping it does not reject the call,
      // because `call` still keeps the PageCall alive.
      const auto held = read_argument<std::optional<bool>>(Request(call), "heldWhileHidden");
      if (!held) return std::unexpected(held.error());
      return to_json(call->channel().listen(call->document(), std::move(event), callback_id,
                                            held->value_or(false)));
    };
    run_with_arguments(Request(call), "handler", listen);
    return true;
  }
  if (call->command() == "plugin:event|unlisten") {
    run_with_arguments(Request(call), "eventId", [&](std::string event, std::uint64_t listener_id) {
      call->channel().unlisten(event, listener_id);
      // The reply has to be JSON text, so a command without a result answers null.
      return "null";
    });
    return true;
  }
  return false;
}

}  // namespace mirel

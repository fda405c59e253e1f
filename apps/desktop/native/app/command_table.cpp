#include "app/command_table.h"

namespace mirel {

bool CommandTable::invoke_handler(Request request) {
  const auto command = commands_.find(request.command());
  if (command == commands_.end()) return false;
  command->second(std::move(request));
  return true;
}

void CommandTable::run_in_turn(std::function<void()> job) {
  runtime_.spawn(take_turn(std::move(job)));
}

Task<> CommandTable::take_turn(std::function<void()> job) {
  const auto turn = co_await turn_.lock();
  co_await await_blocking(runtime_, std::move(job));
}

}  // namespace mirel

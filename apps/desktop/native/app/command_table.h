// Turns a page's request into a call of an ordinary function, and its result into the answer.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string_view>
#include <tuple>

#include "core/base/async.h"
#include "core/base/records.h"
#include "shell/arguments.h"
#include "shell/request.h"

namespace mirel {

// A command's body takes its arguments by value and gives nothing, a value that can be written as
// JSON, or a `Result` of either. How it runs follows from its form:
//  - a plain function may block. Those run on the blocking pool, one at a time and in the order of
//    their requests, so that neither the windows nor a dictation ever wait for them;
//  - one that returns a `Task` runs on the runtime thread, alongside all others.
class CommandTable {
 public:
  explicit CommandTable(Runtime& runtime) : runtime_(runtime), turn_(runtime) {}

  // `argument_names` are the JSON names of the body's parameters, in order.
  template <std::size_t kCount>
  void add(std::string_view name, const std::string_view (&argument_names)[kCount], auto body) {
    add_function(name, std::to_array(argument_names), std::function(std::move(body)));
  }
  void add(std::string_view name, auto body) {
    add_function(name, {}, std::function(std::move(body)));
  }

  // False for an unknown command. Callable from any thread once all commands are added.
  bool invoke_handler(Request request);

  // Runs `job` in line with the plain commands. Callable from any thread.
  void run_in_turn(std::function<void()> job);

 private:
  using Answer = Result<std::string>;
  using Command = std::function<void(Request)>;

  template <class Returned, class... Arguments>
  void add_function(std::string_view name, std::array<std::string_view, sizeof...(Arguments)> names,
                    std::function<Returned(Arguments...)> body) {
    commands_[name] = [this, names, body](Request request) {
      auto arguments = read_arguments<Arguments...>(request, names);
      if (!arguments) return request.reply(std::unexpected(arguments.error()));
      run(std::move(request), [body, given = std::move(*arguments)]() mutable {
        return std::apply(body, std::move(given));
      });
    };
  }

  template <class... Arguments>
  static Result<std::tuple<Arguments...>> read_arguments(const Request& request,
                                                         std::span<const std::string_view> names) {
    std::tuple<Arguments...> arguments;
    std::string error;
    auto read = [&, name = names.begin()]<class T>(T& argument) mutable {
      auto value = read_argument<T>(request, *name++);
      value ? void(argument = std::move(*value)) : void(error = std::move(value.error()));
      return value.has_value();
    };
    const bool complete = std::apply([&](auto&... each) { return (read(each) && ...); }, arguments);
    if (!complete) return std::unexpected(std::move(error));
    return arguments;
  }

  template <class Call>
  void run(Request request, Call call) {
    using Returned = std::invoke_result_t<Call>;
    if constexpr (records::kIsA<Returned, boost::asio::awaitable>) {
      runtime_.spawn(answer_when_done(std::move(request), call()));
    } else {
      run_in_turn([pending = std::make_shared<Request>(std::move(request)), call]() mutable {
        if constexpr (std::is_void_v<Returned>) {
          call();
          pending->reply("null");
        } else {
          pending->reply(answer_of(call()));
        }
      });
    }
  }

  template <class T>
  static Task<> answer_when_done(Request request, Task<T> task) {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(task);
      request.reply("null");
    } else {
      const T value = co_await std::move(task);
      request.reply(answer_of(value));
    }
  }

  template <class T>
  static Answer answer_of(const T& value) {
    if constexpr (!records::kIsA<T, std::expected>) {
      return to_json(value);
    } else if (!value) {
      return std::unexpected(value.error());
    } else if constexpr (std::is_void_v<typename T::value_type>) {
      return "null";
    } else {
      return to_json(*value);
    }
  }

  Task<> take_turn(std::function<void()> job);

  Runtime& runtime_;
  AsyncMutex turn_;
  std::map<std::string_view, Command> commands_;
};

}  // namespace mirel

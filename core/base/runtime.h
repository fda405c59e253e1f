// Where asynchronous work runs. All tasks share one thread, the runtime thread, and take turns at
// their `co_await`s, so what only tasks touch needs no lock. Whatever can block (the disk, the
// clipboard, a join) goes to the blocking pool with `run_blocking` (async.h).
//
// GCC 12 destroys an aggregate or lambda temporary twice when it stands inside a `co_await`
// expression. Name such a value first and move it in.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>

#include "core/base/time.h"

namespace mirel {

template <class T = void>
using Task = boost::asio::awaitable<T>;

using Job = std::move_only_function<void()>;

// Keeps an alarm set; dropping it withdraws the alarm.
using Alarm = std::shared_ptr<void>;

// An exception that leaves a task or a job is logged and ends only that task or job.
class Runtime : public Clock {
 public:
  // These three may be called from any thread. Tasks and posted jobs start in the order given.
  void spawn(Task<> task);
  void post(Job job);
  virtual void post_blocking(Job job) = 0;

  // Runs `job` on the runtime thread at `deadline`. Call it on the runtime thread.
  [[nodiscard]] virtual Alarm set_alarm(Instant deadline, Job job) = 0;

  // Waits for the blocking jobs, then destroys every unfinished task. Call it while the things
  // that the tasks refer to still exist.
  virtual void shut_down() = 0;

  boost::asio::io_context& io() { return io_; }

 protected:
  static void run_guarded(Job& job);
  void destroy_tasks() { io_.shutdown(); }

 private:
  struct Context : boost::asio::io_context {
    using io_context::shutdown;
  } io_;
};

// The runtime of the real program: real threads, real time.
std::unique_ptr<Runtime> start_runtime();

}  // namespace mirel

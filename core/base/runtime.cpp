/*
 * Runs tasks, posted jobs and alarms on one thread that drives the `io_context`, and blocking jobs
 * on a separate pool. Jobs from either side pass through `run_guarded`, which keeps a standard
 * exception from ending the thread. Shutting down stops the runtime thread first, then drains the
 * pool and destroys the remaining tasks.
 */
#include "core/base/runtime.h"

#include <thread>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include "core/base/log.h"
#include "core/base/system.h"

namespace mirel {
namespace {

namespace asio = boost::asio;

// Enough that inserting a text never queues behind the vault, the key file and a page's command.
constexpr std::size_t kBlockingThreads = 8;

class ThreadedRuntime final : public Runtime {
 public:
  ~ThreadedRuntime() override { shut_down(); }

  Instant now() const override { return std::chrono::steady_clock::now(); }
  UtcTime utc_now() const override { return std::chrono::system_clock::now(); }
  void sleep_for(Duration duration) override { std::this_thread::sleep_for(duration); }

  void post_blocking(Job job) override {
    asio::post(pool_, [job = std::move(job)]() mutable { run_guarded(job); });
  }

  Alarm set_alarm(Instant deadline, Job job) override {
    auto timer = std::make_shared<asio::steady_timer>(io(), deadline);
    // The handler holds the timer weakly, so dropping the alarm destroys the timer. Its handler
    // still runs then, as cancelled or because it was already queued, and the `expired` check
    // keeps the job from running.
    timer->async_wait([alarm = std::weak_ptr(timer), job = std::move(job)](auto) mutable {
      if (!alarm.expired()) run_guarded(job);
    });
    return timer;
  }

  void shut_down() override {
    // Makes a second call harmless, such as the destructor's after an explicit shutdown.
    if (!thread_.joinable()) return;
    keep_running_.reset();
    io().stop();
    thread_.join();
    pool_.join();
    destroy_tasks();
  }

 private:
  asio::thread_pool pool_{kBlockingThreads};
  asio::executor_work_guard<asio::io_context::executor_type> keep_running_{io().get_executor()};
  // Declared last because the thread starts at once: the work guard must already exist, or `run`
  // could return for lack of work.
  std::thread thread_{[this] {
    set_thread_name("mirel-runtime");
    io().run();
  }};
};

}  // namespace

void Runtime::spawn(Task<> task) {
  post([this, task = std::move(task)]() mutable {
    asio::co_spawn(io_, std::move(task), [](std::exception_ptr exception) {
      // Rethrown inside a job so that `run_guarded` logs it like any other failure.
      Job report = [&] { std::rethrow_exception(exception); };
      if (exception) run_guarded(report);
    });
  });
}

void Runtime::post(Job job) {
  asio::post(io(), [job = std::move(job)]() mutable { run_guarded(job); });
}

void Runtime::run_guarded(Job& job) {
  try {
    job();
  } catch (const std::exception& exception) {
    kAppLog.error("Task failed: {}", exception.what());
  }
}

std::unique_ptr<Runtime> start_runtime() { return std::make_unique<ThreadedRuntime>(); }

}  // namespace mirel

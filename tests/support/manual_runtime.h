#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/base/runtime.h"

namespace mirel {

// A runtime whose time moves only when the test says so. The test's thread is the runtime thread;
// blocking jobs get real threads. A blocking `sleep_for` returns at once and moves no clock.
class ManualRuntime final : public Runtime {
 public:
  ~ManualRuntime() override { shut_down(); }

  // Runs what is ready, without waiting for blocking jobs.
  void poll();
  // Runs until no task and no blocking job has anything left to do at the present time.
  void settle();
  // Moves time on, stopping to settle at every alarm on the way.
  void advance(Duration duration);
  // Moves time from alarm to alarm until `done`; false when it takes longer than `limit`.
  bool advance_until(const std::function<bool()>& done, Duration limit = 10min);
  void set_utc_now(UtcTime time) { utc_at_start_ = time - elapsed_.load(); }
  // From now on each blocking job takes this long, as on a slow disk: time moves on by it while the
  // job runs. An alarm that falls due meanwhile rings late, at the next turn.
  void set_blocking_job_duration(Duration each) { blocking_job_duration_ = each; }

  // Runs `task` to its end, moving time on as it needs.
  template <class T>
  T run(Task<T> task) {
    const auto result = start(std::move(task));
    if (!advance_until([&] { return result->has_value(); })) {
      throw std::runtime_error("the task did not end");
    }
    return std::move(**result);
  }
  void run(Task<> task);

  // Starts `task`; the optional is filled when it has ended.
  template <class T>
  std::shared_ptr<std::optional<T>> start(Task<T> task) {
    auto result = std::make_shared<std::optional<T>>();
    spawn(keep_result(std::move(task), result));
    return result;
  }

  Instant now() const override { return kFirstInstant + elapsed_.load(); }
  UtcTime utc_now() const override { return utc_at_start_.load() + elapsed_.load(); }
  void sleep_for(Duration) override {}
  void post_blocking(Job job) override;
  Alarm set_alarm(Instant deadline, Job job) override;
  void shut_down() override;

 private:
  template <class T>
  static Task<> keep_result(Task<T> task, std::shared_ptr<std::optional<T>> result) {
    result->emplace(co_await std::move(task));
  }

  static constexpr Instant kFirstInstant{1h};

  bool join_blocking_jobs();
  bool ring_next_alarm(Instant latest);
  void move_on(Duration duration);
  // Never back.
  void move_to(Instant instant);

  std::atomic<Duration> elapsed_{};
  Duration blocking_job_duration_{};
  std::atomic<UtcTime> utc_at_start_{std::chrono::sys_days{2026y / 3 / 14} + 12h};
  std::multimap<Instant, std::weak_ptr<Job>> alarms_;
  std::mutex mutex_;
  std::vector<std::thread> blocking_jobs_;
};

}  // namespace mirel

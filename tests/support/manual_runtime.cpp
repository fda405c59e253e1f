#include "tests/support/manual_runtime.h"

namespace mirel {
namespace {

Task<bool> with_result(Task<> task) {
  co_await std::move(task);
  co_return true;
}

}  // namespace

void ManualRuntime::poll() {
  do {
    io().restart();
  } while (io().poll() > 0);
}

void ManualRuntime::settle() {
  do {
    poll();
  } while (join_blocking_jobs() || ring_next_alarm(now()));
}

void ManualRuntime::advance(Duration duration) {
  const Instant end = now() + duration;
  do {
    settle();
  } while (ring_next_alarm(end));
  move_to(end);
}

bool ManualRuntime::advance_until(const std::function<bool()>& done, Duration limit) {
  const Instant end = now() + limit;
  do {
    settle();
    if (done()) return true;
  } while (ring_next_alarm(end));
  return false;
}

void ManualRuntime::run(Task<> task) { run(with_result(std::move(task))); }

void ManualRuntime::post_blocking(Job job) {
  const std::lock_guard lock(mutex_);
  // The time that the job takes has passed before it hands its result back: its caller may resume
  // while the test's thread is still polling, before the job has been joined.
  blocking_jobs_.emplace_back(
      [this, job = std::move(job), takes = blocking_job_duration_]() mutable {
        move_on(takes);
        run_guarded(job);
      });
}

void ManualRuntime::move_on(Duration duration) {
  Duration before = elapsed_.load();
  while (!elapsed_.compare_exchange_weak(before, before + duration)) continue;
}

// A blocking job may have moved time past `instant` already, and may be moving it still.
void ManualRuntime::move_to(Instant instant) {
  const Duration target = instant - kFirstInstant;
  Duration before = elapsed_.load();
  while (before < target && !elapsed_.compare_exchange_weak(before, target)) continue;
}

Alarm ManualRuntime::set_alarm(Instant deadline, Job job) {
  auto alarm = std::make_shared<Job>(std::move(job));
  alarms_.emplace(deadline, alarm);
  return alarm;
}

void ManualRuntime::shut_down() {
  while (join_blocking_jobs()) continue;
  destroy_tasks();
}

bool ManualRuntime::join_blocking_jobs() {
  std::unique_lock lock(mutex_);
  auto jobs = std::exchange(blocking_jobs_, {});
  lock.unlock();
  for (auto& job : jobs) job.join();
  return !jobs.empty();
}

bool ManualRuntime::ring_next_alarm(Instant latest) {
  while (!alarms_.empty() && alarms_.begin()->first <= latest) {
    const auto alarm = alarms_.extract(alarms_.begin());
    if (const auto job = alarm.mapped().lock()) {
      move_to(alarm.key());
      run_guarded(*job);
      return true;
    }
  }
  return false;
}

}  // namespace mirel

/*
 * Lets a test choose how a fake's operation ends and hold its callers back, and polls for what
 * other threads do. A fake calls `enter` first, which counts the call, waits while it is held, and
 * then reports the chosen fault. One mutex guards the whole state, so the test can steer from its
 * own thread.
 */
#include "tests/support/desktop/fake_call.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "core/base/time.h"

namespace mirel {
namespace {

constexpr auto kNeverReleased = 60s;

}  // namespace

bool eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!condition()) {
    // The deadline is looked at only after a failed try, so a condition that is already true
    // returns without a sleep.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

void FakeCall::fail_with(std::string error) { set_fault(std::move(error), false); }

void FakeCall::throw_with(std::string error) { set_fault(std::move(error), true); }

void FakeCall::succeed() { set_fault(std::nullopt, false); }

void FakeCall::set_fault(std::optional<std::string> error, bool throws) {
  const std::lock_guard lock(mutex_);
  error_ = std::move(error);
  throws_ = throws;
}

void FakeCall::hold() {
  const std::lock_guard lock(mutex_);
  held_ = true;
}

void FakeCall::release() {
  const std::lock_guard lock(mutex_);
  held_ = false;
  released_.notify_all();
}

bool FakeCall::has_waiting_caller() {
  const std::lock_guard lock(mutex_);
  return waiting_ > 0;
}

int FakeCall::count() {
  const std::lock_guard lock(mutex_);
  return count_;
}

Result<> FakeCall::enter() {
  std::unique_lock lock(mutex_);
  // Counted before the wait, so `count` includes callers that are still held.
  ++count_;
  ++waiting_;
  // A test that holds a call and then fails before it lets go would otherwise never end.
  if (!released_.wait_for(lock, kNeverReleased, [this] { return !held_; })) {
    std::fprintf(stderr, "A held call of a fake was not released within %lld s\n",
                 static_cast<long long>(kNeverReleased.count()));
    std::_Exit(EXIT_FAILURE);
  }
  --waiting_;
  // The fault is read after the wait, so one that was set while the call was held still decides
  // its result.
  if (!error_) return {};
  if (throws_) throw std::runtime_error(*error_);
  return std::unexpected(*error_);
}

}  // namespace mirel

// What tasks wait on. Nothing here may outlive its runtime.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

#include "core/base/runtime.h"

namespace mirel {

Task<> sleep_for(Runtime& runtime, Duration duration);

// A condition variable for tasks. For the runtime thread only.
class Wakeup {
 public:
  explicit Wakeup(Runtime& runtime);
  ~Wakeup();

  // Resumes at the next `notify`, or at the deadline. Check the awaited condition again then.
  Task<> wait(std::optional<Instant> deadline = std::nullopt);
  void notify();

 private:
  struct Timer;

  Runtime& runtime_;
  std::unique_ptr<Timer> timer_;
};

// Held by one task at a time, across `co_await`s; granted in the order of asking.
class AsyncMutex {
  struct Unlock {
    void operator()(AsyncMutex* mutex) const;
  };

 public:
  // Dropping or resetting it releases the mutex.
  using Lock = std::unique_ptr<AsyncMutex, Unlock>;

  explicit AsyncMutex(Runtime& runtime) : turn_(runtime) {}

  Task<Lock> lock();

 private:
  Wakeup turn_;
  std::uint64_t next_ticket_ = 0;
  std::uint64_t serving_ = 0;
};

// An unbounded queue from any thread to one task. Copies share the queue.
template <class T>
class Mailbox {
 public:
  explicit Mailbox(Runtime& runtime) : shared_(std::make_shared<Shared>(runtime)) {}

  // Never waits. A message sent after `close` is dropped, and the answer is false.
  bool send(T message) const {
    const std::lock_guard lock(shared_->mutex);
    if (shared_->closed) return false;
    shared_->messages.push_back(std::move(message));
    wake_receiver();
    return true;
  }

  // Messages already sent are still received.
  void close() const {
    const std::lock_guard lock(shared_->mutex);
    shared_->closed = true;
    wake_receiver();
  }

  // The next message; nothing once the mailbox is closed and empty, or the deadline has passed.
  Task<std::optional<T>> receive(std::optional<Instant> deadline = std::nullopt) const {
    return receive_from(shared_, deadline);
  }

 private:
  struct Shared {
    explicit Shared(Runtime& owner) : runtime(owner), wakeup(owner) {}

    Runtime& runtime;
    Wakeup wakeup;
    std::mutex mutex;
    std::deque<T> messages;
    bool closed = false;
    bool receiver_waits = false;
  };

  void wake_receiver() const {
    if (!std::exchange(shared_->receiver_waits, false)) return;
    shared_->runtime.post([shared = shared_] { shared->wakeup.notify(); });
  }

  static Task<std::optional<T>> receive_from(std::shared_ptr<Shared> shared,
                                             std::optional<Instant> deadline) {
    for (;;) {
      std::unique_lock lock(shared->mutex);
      if (!shared->messages.empty()) {
        std::optional<T> message(std::move(shared->messages.front()));
        shared->messages.pop_front();
        lock.unlock();
        co_return std::move(message);
      }
      const bool over = shared->closed || (deadline && shared->runtime.now() >= *deadline);
      shared->receiver_waits = !over;
      lock.unlock();
      if (over) co_return std::nullopt;
      co_await shared->wakeup.wait(deadline);
    }
  }

  std::shared_ptr<Shared> shared_;
};

// Runs `job` on the blocking pool and resumes when it has ended; its exception is rethrown here.
Task<> await_blocking(Runtime& runtime, std::function<void()> job);

// The same for work with a result: `co_await run_blocking(runtime, [&] { return read(path); })`.
template <class Work>
Task<std::invoke_result_t<Work>> run_blocking(Runtime& runtime, Work work) {
  static_assert(std::is_trivially_destructible_v<Work>, "capture by reference: see runtime.h");
  if constexpr (std::is_void_v<std::invoke_result_t<Work>>) {
    co_await await_blocking(runtime, std::ref(work));
  } else {
    std::optional<std::invoke_result_t<Work>> result;
    auto keep_result = [&] { result.emplace(work()); };
    co_await await_blocking(runtime, std::ref(keep_result));
    co_return std::move(*result);
  }
}

}  // namespace mirel

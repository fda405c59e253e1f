/*
 * Tests the coroutine tools: the mutex, the mailbox and the runtimes. Timing is tested on a
 * ManualRuntime, whose clock the test moves itself, while start_runtime() gives the tests that
 * cross real threads.
 */
#include "core/base/async.h"

#include <future>

#include <gmock/gmock.h>

#include "tests/support/captured_log.h"
#include "tests/support/manual_runtime.h"

namespace mirel {
namespace {

using testing::ElementsAre;

Task<> take_turn(Runtime& runtime, AsyncMutex& mutex, Duration hold, int id,
                 std::vector<int>& order) {
  const auto lock = co_await mutex.lock();
  // The lock is held across the sleep, so the other tasks have to queue meanwhile.
  co_await sleep_for(runtime, hold);
  order.push_back(id);
}

TEST(AsyncMutex, ServesTasksInTheOrderOfAsking) {
  ManualRuntime runtime;
  AsyncMutex mutex(runtime);
  std::vector<int> order;
  // Dividing whole seconds gives holds of 1s, 0s and 0s. Without the mutex, tasks 2 and 3 would be
  // done before task 1.
  for (int id = 1; id <= 3; ++id) runtime.spawn(take_turn(runtime, mutex, 1s / id, id, order));
  runtime.advance(2s);
  EXPECT_THAT(order, ElementsAre(1, 2, 3));
}

TEST(Mailbox, EndsAWaitAtTheDeadlineOrOnceClosedAndEmpty) {
  ManualRuntime runtime;
  const Mailbox<int> mailbox(runtime);
  const Instant deadline = runtime.now() + 5s;
  EXPECT_EQ(runtime.run(mailbox.receive(deadline)), std::nullopt);
  // The clock must stand exactly at the deadline, neither earlier nor later.
  EXPECT_EQ(runtime.now(), deadline);

  mailbox.send(1);
  mailbox.close();
  // Closing refuses new messages, but the 1 sent before is still delivered; only then does
  // receive() give nothing.
  EXPECT_FALSE(mailbox.send(2));
  EXPECT_EQ(runtime.run(mailbox.receive()), 1);
  EXPECT_EQ(runtime.run(mailbox.receive()), std::nullopt);
}

// Takes the mailbox by value, so this copy and the sender's must share one queue.
Task<> add_up(Runtime& runtime, Mailbox<int> numbers, std::promise<int>& result) {
  int sum = 0;
  while (const auto number = co_await numbers.receive()) {
    // Each addition runs as blocking work. The lambda may refer to locals, as the coroutine waits
    // for it.
    sum = co_await run_blocking(runtime, [&] { return sum + *number; });
  }
  result.set_value(sum);
}

Task<> fail_on_the_pool(Runtime& runtime) {
  co_await run_blocking(runtime, [] { throw std::runtime_error("broken"); });
}

TEST(Runtime, CarriesMessagesAcrossThreads) {
  const auto runtime = start_runtime();
  const Mailbox<int> numbers(*runtime);
  std::promise<int> sum;
  runtime->spawn(add_up(*runtime, numbers, sum));
  for (int i = 1; i <= 1000; ++i) numbers.send(i);
  numbers.close();
  // 1000 * 1001 / 2; a lost or doubled message would change the sum.
  EXPECT_EQ(sum.get_future().get(), 500500);
  runtime->shut_down();
}

TEST(Runtime, AnExceptionEndsOnlyItsTask) {
  CapturedLog log;
  ManualRuntime runtime;
  runtime.spawn(fail_on_the_pool(runtime));
  // A second task still runs to its end, so the failure did not stop the runtime.
  runtime.run(sleep_for(runtime, 1s));
  EXPECT_THAT(log.messages(), ElementsAre("Task failed: broken"));
}

// The coroutine owns a copy of the pointer for as long as it exists, so the use count shows
// whether it was destroyed.
Task<> hold_for_ever(Runtime& runtime, std::shared_ptr<std::promise<void>> started) {
  started->set_value();
  co_await sleep_for(runtime, 24h);
}

TEST(Runtime, ShuttingDownDestroysWaitingTasks) {
  const auto runtime = start_runtime();
  const auto started = std::make_shared<std::promise<void>>();
  runtime->spawn(hold_for_ever(*runtime, started));
  // Makes sure that the task has begun before the shutdown.
  started->get_future().wait();
  runtime->shut_down();
  EXPECT_EQ(started.use_count(), 1);
}

}  // namespace
}  // namespace mirel

#pragma once

#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core/base/guarded.h"
#include "platform/linux/x11_connection.h"

namespace mirel {

// A thread that sleeps until its connection has an event or another thread has a job for it. From
// its construction to its destruction nobody else may use that connection.
class XEventThread {
 public:
  XEventThread(std::string name, const XConnection& x, std::function<void(XEvent&)> on_event);
  ~XEventThread();

  // Never waits. Jobs run in order.
  void post(std::move_only_function<void()> job);

  // Waits for the job and gives its result. Not for the thread itself.
  template <class Job>
  auto call(Job job) {
    std::packaged_task<std::invoke_result_t<Job>()> task(std::move(job));
    auto result = task.get_future();
    post(std::move(task));
    return result.get();
  }

 private:
  using Jobs = std::vector<std::move_only_function<void()>>;

  void run();
  Jobs take_jobs();

  const XConnection& x_;
  std::function<void(XEvent&)> on_event_;
  int wake_up_;
  Guarded<Jobs> jobs_;
  bool running_ = true;
  std::thread thread_;
};

}  // namespace mirel

// The main thread's message loop, and the way onto that thread from the others.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/base/result.h"
#include "platform/windows/native_window.h"

namespace mirel {

// For the main thread, except where noted.
class EventLoop {
 public:
  using Job = std::move_only_function<void()>;

  // A window or a tray icon: something that is changed by jobs on the loop, and leaves the screen
  // when the loop ends.
  class Resident {
   public:
    Resident(const Resident&) = delete;

   protected:
    explicit Resident(std::shared_ptr<EventLoop> loop);
    virtual ~Resident();

    // Callable from any thread; never waits. Jobs run in order, and never after their resident has
    // left the screen.
    void post(Job job) { loop_->post(this, std::move(job)); }
    EventLoop& loop() { return *loop_; }

   private:
    friend EventLoop;
    virtual void leave_screen() = 0;

    const std::shared_ptr<EventLoop> loop_;
  };

  static Result<std::shared_ptr<EventLoop>> open();

  // Runs until `exit`. `on_quit_request` is to end the program by the way the user's Quit takes,
  // which calls `exit` in the end.
  Result<> run(std::function<void()> on_quit_request);
  // Callable from any thread. The first outcome is the one that `run` returns.
  void exit(Result<> outcome = {});
  // Asks to quit, and has `run` return the first `reason` given, whatever the outcome. Before
  // `run`, the request waits for it.
  void fail(std::string reason);

 private:
  struct QueuedJob {
    const Resident* owner;
    Job job;
  };

  void post(const Resident* owner, Job job);
  std::optional<Job> take_job();
  std::optional<LRESULT> on_message(UINT message, WPARAM wparam);
  void end();

  // Web views live in a single-threaded apartment.
  const ComApartment apartment_{ComApartment::SingleThreaded};
  const OwnedHandle exit_requested_ = make_event();
  NativeWindow window_;
  std::vector<Resident*> residents_;
  std::function<void()> on_quit_request_;
  std::optional<std::string> failure_;

  std::mutex mutex_;
  std::deque<QueuedJob> jobs_;
  std::optional<Result<>> outcome_;  // once set, no job runs any more
};

}  // namespace mirel

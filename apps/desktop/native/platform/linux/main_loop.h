// Ways into the main loop, which runs the windows.
#pragma once

#include <glib.h>

#include <functional>
#include <vector>

#include "core/base/guarded.h"

namespace mirel {

// Has the main loop call a function whenever a source is ready, for as long as this lives.
class MainLoopWatch {
 public:
  static MainLoopWatch for_signal(int number, std::function<void()> on_signal);
  static MainLoopWatch for_input(int descriptor, std::function<void()> on_readable);
  // Ready once after any number of calls of `wake`.
  static MainLoopWatch for_wake(std::function<void()> on_wake);

  MainLoopWatch(const MainLoopWatch&) = delete;
  ~MainLoopWatch();

  // Callable from any thread.
  void wake() { g_source_set_ready_time(source_, 0); }
  // Ready once at a time of `g_get_monotonic_time`, unless a later call changes it.
  void wake_at(gint64 microseconds) { g_source_set_ready_time(source_, microseconds); }
  void never_wake() { g_source_set_ready_time(source_, -1); }

 private:
  MainLoopWatch(GSource* source, GSourceFunc call, std::function<void()> on_ready);

  GSource* source_;
  std::function<void()> on_ready_;
};

// Jobs for the main loop, run in order. Those still waiting when it is destroyed never run.
class MainLoopQueue {
 public:
  // Callable from any thread; never waits.
  void post(std::move_only_function<void()> job);

 private:
  void run_jobs();

  Guarded<std::vector<std::move_only_function<void()>>> jobs_;
  MainLoopWatch watch_ = MainLoopWatch::for_wake([this] { run_jobs(); });
};

}  // namespace mirel

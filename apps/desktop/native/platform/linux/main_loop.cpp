/*
 * Wraps GLib sources so that the main loop calls a stored function when a signal, a descriptor or
 * a wake makes them ready. A watch gives GLib the address of its own function object, and its
 * destructor detaches the source before that object goes. The queue locks its jobs only to add or
 * take them, and its watch runs them on the main loop.
 */
#include "platform/linux/main_loop.h"

#include <glib-unix.h>

#include <utility>

namespace mirel {
namespace {

gboolean call_function(gpointer function) {
  (*static_cast<std::function<void()>*>(function))();
  // Removing the source here would end the watch after its first call.
  return G_SOURCE_CONTINUE;
}

gboolean call_function_on_input(int, GIOCondition, gpointer function) {
  return call_function(function);
}

gboolean dispatch_wake(GSource* source, GSourceFunc call, gpointer function) {
  // First, so that a wake during the call is not lost.
  g_source_set_ready_time(source, -1);
  return call(function);
}

}  // namespace

MainLoopWatch MainLoopWatch::for_signal(int number, std::function<void()> on_signal) {
  return {g_unix_signal_source_new(number), call_function, std::move(on_signal)};
}

MainLoopWatch MainLoopWatch::for_input(int descriptor, std::function<void()> on_readable) {
  return {g_unix_fd_source_new(descriptor, G_IO_IN), G_SOURCE_FUNC(call_function_on_input),
          std::move(on_readable)};
}

MainLoopWatch MainLoopWatch::for_wake(std::function<void()> on_wake) {
  static GSourceFuncs functions{.dispatch = dispatch_wake};
  return {g_source_new(&functions, sizeof(GSource)), call_function, std::move(on_wake)};
}

MainLoopWatch::MainLoopWatch(GSource* source, GSourceFunc call, std::function<void()> on_ready)
    : source_(source), on_ready_(std::move(on_ready)) {
  g_source_set_callback(source_, call, &on_ready_, nullptr);
  g_source_attach(source_, nullptr);
}

MainLoopWatch::~MainLoopWatch() {
  g_source_destroy(source_);
  g_source_unref(source_);
}

void MainLoopQueue::post(std::move_only_function<void()> job) {
  jobs_.lock()->push_back(std::move(job));
  watch_.wake();
}

void MainLoopQueue::run_jobs() {
  // Takes the whole batch and lets go of the lock before running it, so a job may itself post;
  // what it posts wakes the loop again.
  auto jobs = std::exchange(*jobs_.lock(), {});
  for (auto& job : jobs) job();
}

}  // namespace mirel

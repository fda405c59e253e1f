// How a test steers the fakes, and waits for the threads that call them.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "core/base/result.h"

namespace mirel {

// Waits for another thread to make `condition` true. False when that has not happened after a time
// so long that only a fault explains it.
[[nodiscard]] bool eventually(const std::function<bool()>& condition);

// One operation of a fake. It succeeds at once until the test says otherwise.
class FakeCall {
 public:
  void fail_with(std::string error);
  // As `std::runtime_error`.
  void throw_with(std::string error);
  void succeed();

  // Callers wait inside the operation until `release`.
  void hold();
  void release();
  bool has_waiting_caller();

  // The calls begun so far.
  int count();

  // For the fake, before the operation takes effect.
  Result<> enter();

 private:
  void set_fault(std::optional<std::string> error, bool throws);

  std::mutex mutex_;
  std::condition_variable released_;
  std::optional<std::string> error_;
  bool throws_ = false;
  bool held_ = false;
  int waiting_ = 0;
  int count_ = 0;
};

}  // namespace mirel

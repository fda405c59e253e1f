// Ends a test program whose test has run for far longer than any test takes, naming the test, so
// that a wait that never ends is reported where it happened instead of as a silent time-out.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The slowest test takes a few seconds, ten times that under a sanitizer or Wine on a busy machine.
constexpr auto kLongestTest = 180s;

class Watchdog final : public testing::EmptyTestEventListener {
 public:
  ~Watchdog() override {
    {
      const std::lock_guard lock(mutex_);
      closing_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

 private:
  void OnTestStart(const testing::TestInfo& test) override {
    const std::lock_guard lock(mutex_);
    running_ = std::string(test.test_suite_name()) + "." + test.name();
    deadline_ = std::chrono::steady_clock::now() + kLongestTest;
    changed_.notify_all();
  }

  void OnTestEnd(const testing::TestInfo&) override {
    const std::lock_guard lock(mutex_);
    running_.clear();
    changed_.notify_all();
  }

  void watch() {
    std::unique_lock lock(mutex_);
    while (!closing_) {
      if (running_.empty()) {
        changed_.wait(lock);
      } else if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout &&
                 !running_.empty() && std::chrono::steady_clock::now() >= deadline_) {
        std::fprintf(stderr, "%s has run for %lld s, waiting for something that never came\n",
                     running_.c_str(), static_cast<long long>(kLongestTest.count()));
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::string running_;
  std::chrono::steady_clock::time_point deadline_;
  bool closing_ = false;
  std::thread thread_{[this] { watch(); }};
};

// gmock_main has initialised the framework by the time its tests start; listeners may be added
// before that, and the list owns them.
const bool kInstalled = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new Watchdog);
  return true;
}();

}  // namespace

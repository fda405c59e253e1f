#pragma once

#include <exception>
#include <mutex>
#include <optional>
#include <utility>

namespace mirel {

// A value and the mutex that guards it. A holder that leaves by an exception may have left the
// value half changed, so from then on the lock is poisoned and yields no access:
//
//   if (const auto pool = key_pool.lock()) pool->strategy = strategy;
template <class T>
class Guarded {
 public:
  class [[nodiscard]] Access {
   public:
    explicit Access(Guarded& owner) : owner_(owner), lock_(owner.mutex_) {}
    ~Access() {
      if (std::uncaught_exceptions() > exceptions_at_entry_) owner_.poisoned_ = true;
    }

    // False when the lock is poisoned.
    explicit operator bool() const { return !owner_.poisoned_; }
    T& operator*() const { return owner_.value_; }
    T* operator->() const { return &owner_.value_; }

   private:
    Guarded& owner_;
    std::lock_guard<std::mutex> lock_;
    int exceptions_at_entry_ = std::uncaught_exceptions();
  };

  Guarded() = default;
  explicit Guarded(T value) : value_(std::move(value)) {}

  Access lock() { return Access(*this); }

  // Nothing when the lock is poisoned.
  std::optional<T> copy() {
    const auto value = lock();
    return value ? std::optional<T>(*value) : std::nullopt;
  }

  // Skipped when the lock is poisoned.
  void store(T replacement) {
    if (const auto value = lock()) *value = std::move(replacement);
  }

 private:
  std::mutex mutex_;
  bool poisoned_ = false;
  T value_{};
};

}  // namespace mirel

/*
 * Tests that Guarded admits one holder at a time and when an exception poisons it.
 */
#include "core/base/guarded.h"

#include <thread>

#include <gmock/gmock.h>

namespace mirel {
namespace {

TEST(Guarded, LetsOneHolderInAtATime) {
  Guarded<int> count;
  const auto count_up = [&] {
    // The temporary lock lasts to the end of the statement, so it covers reading and writing the
    // count.
    for (int i = 0; i < 20'000; ++i) ++*count.lock();
  };
  std::thread other(count_up);
  count_up();
  other.join();
  EXPECT_EQ(count.copy(), 40'000);
}

TEST(Guarded, IsPoisonedForGoodByAHolderThatThrows) {
  Guarded<int> value(1);
  EXPECT_ANY_THROW({
    const auto held = value.lock();
    throw std::runtime_error("half done");
  });
  // Storing a new value does not lift the poison.
  value.store(2);
  EXPECT_FALSE(value.lock());
  EXPECT_EQ(value.copy(), std::nullopt);
}

TEST(Guarded, IsNotPoisonedByBeingUsedWhileAnExceptionPassesBy) {
  struct CleanUp {
    Guarded<int>& value;
    // Runs during unwinding, but the lock is taken only after the throw.
    ~CleanUp() { value.store(2); }
  };
  Guarded<int> value(1);
  EXPECT_ANY_THROW({
    const CleanUp clean_up{value};
    throw std::runtime_error("unrelated");
  });
  EXPECT_EQ(value.copy(), 2);
}

}  // namespace
}  // namespace mirel

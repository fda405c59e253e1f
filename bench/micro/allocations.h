#pragma once

#include <cstddef>

#include <benchmark/benchmark.h>

namespace mirel {

// Reports, as the counter "allocations", how often this thread calls `operator new` while it lives.
class AllocationCounter {
 public:
  explicit AllocationCounter(benchmark::State& state);
  ~AllocationCounter();

 private:
  benchmark::State& state_;
  std::size_t count_at_start_;
};

}  // namespace mirel

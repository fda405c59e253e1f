#include "bench/micro/allocations.h"

#include <cstdlib>
#include <new>

namespace {

thread_local std::size_t allocation_count = 0;

}  // namespace

// Not inlined, or the compiler would see memory from `new` going to `free`.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++allocation_count;
  if (void* memory = std::malloc(size)) return memory;
  throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, std::size_t) noexcept { operator delete(memory); }

namespace mirel {

AllocationCounter::AllocationCounter(benchmark::State& state)
    : state_(state), count_at_start_(allocation_count) {}

AllocationCounter::~AllocationCounter() {
  const std::size_t allocations = allocation_count - count_at_start_;
  state_.counters["allocations"] = double(allocations);
}

}  // namespace mirel

#pragma once

namespace mirel {

// A deleter for `std::unique_ptr` that calls a C library's own function.
template <auto release>
struct ReleaseWith {
  void operator()(auto* resource) const { release(resource); }
};

}  // namespace mirel

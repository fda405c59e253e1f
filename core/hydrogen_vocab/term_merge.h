#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mirel {

// Appends to `vocabulary`, until it has `max_size` entries, the candidates that are new and look
// like an English term; returns those. The model's word is not taken for anything: what is added
// here goes to the service with every dictation.
std::vector<std::string> merge_learned_terms(std::vector<std::string>& vocabulary,
                                             const std::vector<std::string>& candidates,
                                             std::uint64_t max_size);

}  // namespace mirel

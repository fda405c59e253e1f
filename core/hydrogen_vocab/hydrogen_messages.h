// What the learner asks the model, and how it reads the answer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"

namespace mirel {

// Asks for the English terms that `transcripts` spell in Bengali script.
std::string build_hydrogen_prompt(const std::vector<std::string>& vocabulary,
                                  const std::vector<std::string>& transcripts);
// The JSON body of the request.
std::string build_hydrogen_request(std::string_view prompt);

// The terms that a response body suggests, unchecked. Fails with `Json` or `Protocol`.
CoreResult<std::vector<std::string>> parse_hydrogen_terms(std::string_view body);

}  // namespace mirel

#pragma once

#include <string>

namespace mirel {

// The code with its standard reason phrase, as "404 Not Found".
std::string http_status_text(unsigned status);

}  // namespace mirel

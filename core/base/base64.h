#pragma once

#include <string>
#include <string_view>

namespace mirel {

// The standard alphabet, padded, without line breaks.
std::string encode_base64(std::string_view bytes);

}  // namespace mirel

#include "core/base/base64.h"

#include <boost/beast/core/detail/base64.hpp>

namespace mirel {

std::string encode_base64(std::string_view bytes) {
  namespace base64 = boost::beast::detail::base64;
  std::string text(base64::encoded_size(bytes.size()), '\0');
  base64::encode(text.data(), bytes.data(), bytes.size());
  return text;
}

}  // namespace mirel

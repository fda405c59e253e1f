// An API key as text. A whole key is stored in keys.json and sent to the service; everywhere else
// it appears masked. Blanks around a key are not part of it.
#pragma once

#include <string>
#include <string_view>

namespace mirel {

// Enough for its owner to recognise the key, as "AIzaSy••••x9Qk"; only bullets for a short one.
std::string mask_key(std::string_view key);

// `text` with every quotation of `key`, plain or percent-encoded, masked. Apply it to whatever the
// service or the network says before cutting that short, or a piece of the key may survive.
std::string mask_key_in(std::string_view text, std::string_view key);

// Names the kind of key, judging by how it begins.
std::string_view key_format(std::string_view key);

// For a value in a URL: only ASCII letters, digits and -._~ stay as they are.
std::string percent_encode(std::string_view text);

}  // namespace mirel

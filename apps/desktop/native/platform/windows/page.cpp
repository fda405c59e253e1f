#include "platform/windows/page.h"

#include <shlwapi.h>

namespace mirel {
namespace {

constexpr std::string_view kPortScript =
#include "page_port.js.inc"
    ;

std::wstring local_root() { return to_wide(kLocalOrigin) + L'/'; }

std::optional<std::string> local_path_of(std::wstring_view url) {
  if (!url.starts_with(local_root())) return std::nullopt;
  url.remove_prefix(kLocalOrigin.size());
  return native_to_utf8(url.substr(0, url.find_first_of(L"?#")));
}

}  // namespace

std::wstring PageHost::start_script() const { return to_wide(kPortScript) + to_wide(setup.script); }

std::wstring PageHost::start_url() const { return to_wide(setup.url); }

std::wstring PageHost::request_pattern() { return local_root() + L'*'; }

PageResponse PageHost::respond(std::wstring_view url) const {
  const auto path = local_path_of(url);
  const auto file = path ? setup.serve(*path) : std::nullopt;
  if (!file) return {404, L"Not Found"};

  PageResponse response{200, L"OK", L"Content-Type: " + to_wide(file->mime_type)};
  *response.body.GetAddressOf() =
      SHCreateMemStream(reinterpret_cast<const BYTE*>(file->bytes.data()), file->bytes.size());
  return response;
}

// The studio exports its settings through an address of the kind "blob:".
bool PageHost::may_navigate_to(std::wstring_view url) {
  return url.starts_with(local_root()) || url.starts_with(L"blob:" + local_root());
}

void PageHost::receive(std::wstring_view source_url, std::wstring_view message) const {
  setup.on_message(native_to_utf8(source_url), native_to_utf8(message));
}

}  // namespace mirel

#include "core/config/portable_bundle.h"

#include "core/base/records.h"

namespace mirel {
namespace {

struct PortableConfigBundle {
  std::string exported_at;
  AppConfig config;
};

constexpr auto json_form(Of<PortableConfigBundle>) {
  using T = PortableConfigBundle;
  return record("PortableConfigBundle", member("exportedAt", &T::exported_at),
                member("config", &T::config));
}

bool is_meant_as_bundle(std::string_view text) {
  const auto document = JsonDocument::parse(text);
  return document && (document->root().find("exportedAt") || document->root().find("config"));
}

Result<AppConfig> read_bundle_or_bare_settings(std::string_view text) {
  auto bundle = from_json<PortableConfigBundle>(text);
  if (bundle) return std::move(bundle->config);
  // Read as bare settings, a damaged bundle would pass for one that asks for all the defaults.
  if (is_meant_as_bundle(text)) return std::unexpected(bundle.error());
  return from_json<AppConfig>(text);
}

}  // namespace

std::string write_portable_config(const AppConfig& config, UtcTime now) {
  return to_json(PortableConfigBundle{format_rfc3339(now, "+00:00"), config}, JsonWriter::Pretty);
}

Result<AppConfig> read_portable_config(std::string_view text) {
  auto config = read_bundle_or_bare_settings(text);
  if (!config) return failure("Invalid portable configuration JSON: {}", config.error());
  return config;
}

}  // namespace mirel

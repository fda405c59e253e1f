#include "app/app_snapshot.h"

#include <numeric>

#include "app/app.h"
#include "app/vault_commands.h"

namespace mirel {
namespace {

std::optional<std::uint64_t> average(const std::vector<std::uint64_t>& values) {
  if (values.empty()) return std::nullopt;
  return std::reduce(values.begin(), values.end()) / values.size();
}

}  // namespace

Result<AppSnapshot> App::get_app_snapshot() {
  const AppConfig config = state_.settings.current_config();
  const auto key_pool = state_.key_pool.snapshot();
  if (!key_pool) return std::unexpected(key_pool.error());
  auto vault = list_vault_entries(*state_.audio_vault);
  if (!vault) return std::unexpected(vault.error());

  return AppSnapshot{.config = config,
                     .key_pool = *key_pool,
                     .vault = std::move(*vault),
                     .microphones = list_input_devices(*desktop_.audio_input),
                     .hud = hud_.current(),
                     .hydrogen_status = learner_.hydrogen_status(),
                     .tray_active = tray_.is_active(),
                     .autostart_enabled =
                         desktop_.launch_at_login->is_enabled().value_or(config.launch_at_startup),
                     .data_dir = path_to_utf8(state_.paths.data_dir),
                     .avg_rtt_ms = average(healthy_slot_latencies(key_pool->slots))};
}

}  // namespace mirel

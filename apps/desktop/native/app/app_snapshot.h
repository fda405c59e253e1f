#pragma once

#include <optional>
#include <string>
#include <vector>

#include "audio_capture/input_devices.h"
#include "core/base/records.h"
#include "core/hydrogen_vocab/hydrogen_status.h"
#include "core/key_pool/key_pool_view.h"
#include "core/live_client/service.h"
#include "state/hud_state.h"

namespace mirel {

// Everything that a page shows when it starts.
struct AppSnapshot {
  AppConfig config;
  KeyPoolSnapshot key_pool;
  std::vector<ApiKeySlotView> keys = key_pool.slots;
  RotationStrategy rotation_strategy = key_pool.strategy;
  RawJson vault;
  std::vector<MicrophoneInfo> microphones;
  HudState hud;
  HydrogenStatus hydrogen_status;
  bool tray_active = false;
  bool autostart_enabled = false;
  std::string data_dir;
  std::string_view model_id = kLiveModel;
  std::optional<std::uint64_t> avg_rtt_ms;  // of the healthy keys
};

// The pages know the pill's state under two names.
constexpr auto json_form(Of<AppSnapshot>) {
  using T = AppSnapshot;
  return record("AppSnapshot", member("config", &T::config), member("keyPool", &T::key_pool),
                member("keys", &T::keys), member("rotationStrategy", &T::rotation_strategy),
                member("vault", &T::vault), member("microphones", &T::microphones),
                member("hud", &T::hud), member("hudState", &T::hud),
                member("hydrogenStatus", &T::hydrogen_status),
                member("trayActive", &T::tray_active),
                member("autostartEnabled", &T::autostart_enabled), member("dataDir", &T::data_dir),
                member("modelId", &T::model_id), member("avgRttMs", &T::avg_rtt_ms));
}

}  // namespace mirel

/*
 * Names the events that tell the pages of changes, and sends them: `emit` turns the payload into
 * JSON on the calling thread, then hands name and text to the shell.
 */
#pragma once

#include <string_view>

#include "core/base/records.h"
#include "shell/shell.h"

namespace mirel {

inline constexpr std::string_view kHudStateEvent = "mirel://hud-state";
inline constexpr std::string_view kAudioLevelsEvent = "mirel://audio-levels";
inline constexpr std::string_view kConfigUpdatedEvent = "mirel://config-updated";
inline constexpr std::string_view kKeysUpdatedEvent = "mirel://keys-updated";
inline constexpr std::string_view kVaultUpdatedEvent = "mirel://vault-updated";
inline constexpr std::string_view kHydrogenUpdatedEvent = "mirel://hydrogen-updated";

// Tells both pages of a change. Callable from any thread; never waits.
class PageEvents {
 public:
  // Copies share this pointer, so the shell must outlive them all.
  explicit PageEvents(const Shell& shell) : shell_(&shell) {}

  void emit(std::string_view event, const auto& payload) const {
    shell_->emit(event, to_json(payload));
  }

 private:
  const Shell* shell_;
};

}  // namespace mirel

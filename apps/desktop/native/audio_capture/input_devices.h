// The microphones by name. Both functions wait for the sound system.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/json_form.h"
#include "platform/audio_input.h"

namespace mirel {

struct MicrophoneInfo {
  std::string name;
  bool is_default = false;

  bool operator==(const MicrophoneInfo&) const = default;
};

// The settings store a microphone's name, so that is also its id.
constexpr auto json_form(Of<MicrophoneInfo>) {
  using T = MicrophoneInfo;
  return record("MicrophoneInfo", member("id", &T::name), member("name", &T::name),
                member("isDefault", &T::is_default));
}

std::vector<MicrophoneInfo> list_input_devices(AudioInput& input);

// The default device when `name` is blank or that microphone is unplugged.
std::optional<InputDevice> choose_input_device(AudioInput& input, std::string_view name);

}  // namespace mirel

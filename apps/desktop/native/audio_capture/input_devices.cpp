#include "audio_capture/input_devices.h"

#include "core/base/text.h"

namespace mirel {

std::vector<MicrophoneInfo> list_input_devices(AudioInput& input) {
  const auto default_device = input.default_input_device();
  std::vector<MicrophoneInfo> microphones;
  for (const InputDevice& device : input.input_devices()) {
    microphones.push_back({device.name, default_device && default_device->name == device.name});
  }
  return microphones;
}

std::optional<InputDevice> choose_input_device(AudioInput& input, std::string_view name) {
  if (!is_blank(name)) {
    for (const InputDevice& device : input.input_devices()) {
      // Some drivers pad their names, and the settings store a name as it was listed.
      if (trim(device.name) == trim(name)) return device;
    }
  }
  return input.default_input_device();
}

}  // namespace mirel

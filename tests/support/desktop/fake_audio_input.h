#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/base/guarded.h"
#include "core/base/time.h"
#include "platform/audio_input.h"
#include "tests/support/desktop/fake_call.h"

namespace mirel {

// At first there is one device, "Built-in Microphone", with 16 kHz mono float samples. The thread
// that feeds it acts as the stream's thread; what no running stream hears is lost.
class FakeAudioInput final : public AudioInput {
 public:
  // The first one is the default device.
  void set_devices(const std::vector<std::string>& names);
  void set_config(StreamConfig config) { config_.store(config); }

  // One block, in the format of the configuration.
  void feed(std::span<const std::byte> block);
  // A loud tone in blocks of 10 ms. The configuration's format must be `F32`.
  void speak(Duration duration);
  void report_error(const std::string& description);

  // The name of the device that was started last, until its stream is closed.
  std::optional<std::string> recording_device();

  FakeCall reading_config;
  FakeCall opening;
  FakeCall starting;
  FakeCall closing;  // can only be held

  std::vector<InputDevice> input_devices() override { return *devices_.copy(); }
  std::optional<InputDevice> default_input_device() override;
  Result<StreamConfig> default_config(const InputDevice& device) override;
  Result<std::unique_ptr<InputStream>> open_stream(const InputDevice& device,
                                                   const StreamConfig& config,
                                                   StreamCallbacks callbacks) override;

 private:
  class Stream;

  Guarded<std::vector<InputDevice>> devices_{{{"0", "Built-in Microphone"}}};
  Guarded<StreamConfig> config_{{16'000, 1, SampleFormat::F32}};
  Guarded<std::vector<Stream*>> running_;
};

}  // namespace mirel

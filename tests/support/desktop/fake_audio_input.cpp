/*
 * Plays the part of the audio input system for tests. Opening a device gives a Stream that
 * receives nothing until it starts and joins the shared running_ list; feed, speak and
 * report_error call the callbacks of the streams on that list, on the caller's thread. Reading the
 * configuration, opening and starting first pass a point that can refuse them with an error.
 */
#include "tests/support/desktop/fake_audio_input.h"

#include <cmath>
#include <numbers>

namespace mirel {
namespace {

constexpr auto kBlockDuration = 10ms;
// A whole number of periods fits a block, so the blocks join without a click.
constexpr double kToneHz = 500;
constexpr double kToneAmplitude = 0.25;

std::vector<float> tone_block(const StreamConfig& config) {
  std::vector<float> block;
  // At 48,000 Hz this is 480 frames, and at 44,100 Hz 441.
  for (std::uint32_t frame = 0; frame < config.sample_rate * kBlockDuration / 1s; ++frame) {
    const double phase = 2 * std::numbers::pi * kToneHz * frame / config.sample_rate;
    // The same sample goes to each channel side by side, so two channels give 960 floats at 48,000
    // Hz.
    block.insert(block.end(), config.channels, float(kToneAmplitude * std::sin(phase)));
  }
  return block;
}

}  // namespace

class FakeAudioInput::Stream final : public InputStream {
 public:
  Stream(FakeAudioInput& input, std::string device_name, StreamCallbacks callbacks)
      : device_name(std::move(device_name)), callbacks(std::move(callbacks)), input_(input) {}

  ~Stream() override {
    input_.closing.enter();
    // Takes the lock that feed holds during its callbacks, so the destructor waits for a feed in
    // progress on another thread and no callback comes later. A stream that was not started is
    // simply not found.
    std::erase(*input_.running_.lock(), this);
  }

  Result<> start() override {
    auto entered = input_.starting.enter();
    if (entered) input_.running_.lock()->push_back(this);
    return entered;
  }

  const std::string device_name;
  const StreamCallbacks callbacks;

 private:
  FakeAudioInput& input_;
};

void FakeAudioInput::set_devices(const std::vector<std::string>& names) {
  std::vector<InputDevice> devices;
  for (const auto& name : names) devices.push_back({std::to_string(devices.size()), name});
  devices_.store(std::move(devices));
}

void FakeAudioInput::feed(std::span<const std::byte> block) {
  const auto running = running_.lock();
  // Runs under the lock, so a callback must not start or destroy a stream.
  for (const Stream* stream : *running) stream->callbacks.on_data(block);
}

void FakeAudioInput::speak(Duration duration) {
  const std::vector<float> block = tone_block(*config_.copy());
  // The blocks follow without real time passing, and the length is rounded up: 25 ms gives three
  // blocks, or 30 ms.
  for (; duration > 0ms; duration -= kBlockDuration) feed(std::as_bytes(std::span(block)));
}

void FakeAudioInput::report_error(const std::string& description) {
  const auto running = running_.lock();
  for (const Stream* stream : *running) stream->callbacks.on_error(description);
}

std::optional<std::string> FakeAudioInput::recording_device() {
  const auto running = running_.lock();
  // With several streams running, the one started last counts.
  return running->empty() ? std::nullopt : std::optional(running->back()->device_name);
}

std::optional<InputDevice> FakeAudioInput::default_input_device() {
  const auto devices = input_devices();
  return devices.empty() ? std::nullopt : std::optional(devices.front());
}

Result<StreamConfig> FakeAudioInput::default_config(const InputDevice&) {
  if (const auto entered = reading_config.enter(); !entered) {
    return std::unexpected(entered.error());
  }
  return *config_.copy();
}

Result<std::unique_ptr<InputStream>> FakeAudioInput::open_stream(const InputDevice& device,
                                                                 const StreamConfig&,
                                                                 StreamCallbacks callbacks) {
  if (const auto entered = opening.enter(); !entered) return std::unexpected(entered.error());
  return std::make_unique<Stream>(*this, device.name, std::move(callbacks));
}

}  // namespace mirel

#include "audio_capture/audio_capture.h"

#include <future>
#include <system_error>
#include <thread>

#include "audio_capture/input_devices.h"
#include "core/base/guarded.h"
#include "core/base/log.h"
#include "core/base/system.h"

namespace mirel {
namespace {

constexpr Log kLog{"mirel_desktop_lib::audio_capture"};

// Where the stream's blocks go. It is shared with a thread that may be left behind, and then has to
// let go of everything that belongs to the caller.
class BlockReceiver {
 public:
  BlockReceiver(const Clock& clock, CaptureCallbacks callbacks)
      : state_(State{&clock, std::move(callbacks)}) {}

  void prepare(const StreamConfig& config) {
    const auto state = state_.lock();
    if (state->clock) state->processor.emplace(config, *state->clock, std::move(state->callbacks));
  }

  void receive(std::span<const std::byte> block) {
    use_processor([&](AudioProcessor& processor) { processor.process_input_samples(block); });
  }

  void flush() { use_processor(std::mem_fn(&AudioProcessor::flush)); }

  void disconnect() {
    const auto state = state_.lock();
    state->clock = nullptr;
    state->callbacks = {};
    state->processor.reset();
  }

 private:
  struct State {
    const Clock* clock;
    CaptureCallbacks callbacks;
    std::optional<AudioProcessor> processor;
  };

  // An exception from a callback must not unwind into the sound system. It poisons the lock, and
  // so ends the audio of this dictation.
  void use_processor(auto use) try {
    const auto state = state_.lock();
    if (state && state->processor) use(*state->processor);
  } catch (const std::exception& exception) {
    kLog.error("Audio processing failed: {}", exception.what());
  }

  Guarded<State> state_;
};

Result<std::unique_ptr<InputStream>> start_stream(AudioInput& input, std::string_view device_name,
                                                  BlockReceiver& receiver) try {
  const auto device = choose_input_device(input, device_name);
  if (!device) return failure("No microphone input device found on this system.");
  const auto config = input.default_config(*device);
  if (!config) {
    return failure("Failed to read default microphone configuration: {}", config.error());
  }
  if (const auto usable = check_sample_format(config->format); !usable) {
    return std::unexpected(usable.error());
  }

  receiver.prepare(*config);
  auto stream = input.open_stream(
      *device, *config,
      {.on_data = [&receiver](std::span<const std::byte> block) { receiver.receive(block); },
       .on_error = [](const std::string& description) { kLog.warn("{}", description); }});
  if (!stream) return failure("Unable to open microphone input stream: {}", stream.error());
  if (const auto started = (*stream)->start(); !started) {
    return failure("Unable to start microphone playback stream: {}", started.error());
  }
  return stream;
} catch (const std::exception& exception) {
  return failure("Unable to open microphone input stream: {}", exception.what());
}

// Owns the stream, which has to be opened and closed on one thread. Blocks that arrive while it
// closes are kept: they hold the last of what was said before the stop.
void mic_capture_thread(std::shared_ptr<AudioInput> input, std::string device_name,
                        std::shared_ptr<BlockReceiver> receiver, std::promise<Result<>> started,
                        std::future<void> stop_requested) {
  set_thread_name("mirel-mic-capture");
  auto stream = start_stream(*input, device_name, *receiver);
  if (!stream) return started.set_value(std::unexpected(stream.error()));
  started.set_value({});
  stop_requested.wait();
  stream->reset();
  receiver->flush();
}

}  // namespace

class AudioCapture {
 public:
  std::promise<void> stop_request;
  std::thread thread;
};

void StopAudioCapture::operator()(AudioCapture* capture) const {
  capture->stop_request.set_value();
  if (capture->thread.joinable()) capture->thread.join();
  delete capture;
}

Result<AudioCaptureHandle> start_audio_capture(std::shared_ptr<AudioInput> input,
                                               const Clock& clock,
                                               const std::optional<std::string>& device_name,
                                               CaptureCallbacks callbacks, Duration timeout) {
  const auto receiver = std::make_shared<BlockReceiver>(clock, std::move(callbacks));
  std::promise<Result<>> report;
  auto started = report.get_future();
  AudioCaptureHandle capture(new AudioCapture);
  try {
    capture->thread = std::thread(mic_capture_thread, std::move(input), device_name.value_or(""),
                                  receiver, std::move(report), capture->stop_request.get_future());
  } catch (const std::system_error& error) {
    return failure("Failed to spawn microphone thread: {}", system_error_text(error.code()));
  }

  if (started.wait_for(timeout) == std::future_status::timeout) {
    // Joining would hang for as long as the driver does, and every later dictation with it.
    receiver->disconnect();
    capture->thread.detach();
    return failure("Timed out waiting for microphone input stream to start.");
  }
  if (const auto result = started.get(); !result) return std::unexpected(result.error());
  return capture;
}

}  // namespace mirel

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/base/result.h"

namespace mirel {

struct InputDevice {
  std::string id;    // the system's handle for it
  std::string name;  // what the user sees, and the settings store
};

enum class SampleFormat { I8, I16, I32, I64, U8, U16, U32, U64, F32, F64 };

struct StreamConfig {
  std::uint32_t sample_rate = 0;
  std::uint32_t channels = 0;
  SampleFormat format = SampleFormat::F32;
};

// Both run on a thread of the stream, one at a time.
struct StreamCallbacks {
  // Whole frames of interleaved samples, about 10 ms at a time.
  std::function<void(std::span<const std::byte> block)> on_data;
  std::function<void(const std::string& description)> on_error;
};

// Used and destroyed by the thread that opened it. No callback runs after its destruction.
class InputStream {
 public:
  virtual ~InputStream() = default;
  virtual Result<> start() = 0;
};

// The microphones. Callable from any thread; a call blocks until the sound system has answered.
class AudioInput {
 public:
  virtual ~AudioInput() = default;
  // Empty when the list cannot be read.
  virtual std::vector<InputDevice> input_devices() = 0;
  virtual std::optional<InputDevice> default_input_device() = 0;
  virtual Result<StreamConfig> default_config(const InputDevice& device) = 0;
  virtual Result<std::unique_ptr<InputStream>> open_stream(const InputDevice& device,
                                                           const StreamConfig& config,
                                                           StreamCallbacks callbacks) = 0;
};

}  // namespace mirel

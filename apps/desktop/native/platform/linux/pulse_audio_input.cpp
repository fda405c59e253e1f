/*
 * Lists the sound server's microphones and records from them. Each lookup takes the current
 * connection from `server_`, locks it and lets a callback fill a local list. A stream shares
 * ownership of the connection it was opened on, and once started it passes blocks of samples to
 * its callbacks on the connection's thread, which holds the lock meanwhile.
 */
#include "core/base/text.h"
#include "platform/linux/pulse_connection.h"
#include "platform/linux/services.h"

namespace mirel {
namespace {

// Left to itself the server would collect two seconds before it delivers anything.
constexpr pa_usec_t kBlockUs = 10 * PA_USEC_PER_MSEC;

struct Microphone {
  InputDevice device;
  StreamConfig config;
};

// What the speakers play can be recorded too, but that is no microphone.
void collect_microphone(pa_context*, const pa_source_info* source, int, void* microphones) {
  // PulseAudio ends every listing with a call that has a null source. For a name it does not know
  // that is the only call, so the list stays empty and the lookup itself does not fail.
  if (!source || source->monitor_of_sink != PA_INVALID_INDEX) return;
  const char* name = source->description ? source->description : source->name;
  // Rate and channels are the device's own, while the format is F32 whatever the device uses,
  // because the stream asks for floats and the server converts.
  static_cast<std::vector<Microphone>*>(microphones)
      ->push_back({.device = {.id = source->name, .name = to_valid_utf8(name)},
                   .config = {.sample_rate = source->sample_spec.rate,
                              .channels = source->sample_spec.channels,
                              .format = SampleFormat::F32}});
}

class PulseInputStream final : public InputStream {
 public:
  PulseInputStream(std::shared_ptr<PulseConnection> connection, std::string source,
                   const StreamConfig& config, StreamCallbacks callbacks)
      : connection_(std::move(connection)),
        source_(std::move(source)),
        format_{PA_SAMPLE_FLOAT32NE, config.sample_rate,
                static_cast<std::uint8_t>(config.channels)},
        callbacks_(std::move(callbacks)) {}

  // Does not wait for the server, since the user is waiting for the text.
  ~PulseInputStream() override {
    // Null if `start` was never called or could not create the stream.
    if (!stream_) return;
    const std::lock_guard lock(*connection_);
    // While the lock is held no callback is running. Clearing both before disconnecting means that
    // none can reach this object afterwards, though the server has yet to answer.
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_read_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
  }

  Result<> start() override {
    const std::lock_guard lock(*connection_);
    pa_channel_map channels;
    // Extending the default map gives one for channel counts that have no standard layout; the
    // channels left over become auxiliary ones.
    pa_channel_map_init_extend(&channels, format_.channels, PA_CHANNEL_MAP_DEFAULT);
    stream_ = pa_stream_new(connection_->context(), "Dictation", &format_, &channels);
    if (!stream_) return connection_->last_failure();
    // Set before connecting, so that the first block already finds it.
    pa_stream_set_read_callback(stream_, on_readable, this);

    // `fragsize` is how much the server gathers before it delivers: at 48,000 Hz in stereo, 10 ms
    // are 480 frames of 8 bytes, or 3,840 bytes.
    const pa_buffer_attr buffer{
        .maxlength = kServersChoice,
        .fragsize = static_cast<std::uint32_t>(pa_usec_to_bytes(kBlockUs, &format_))};
    pa_stream_connect_record(stream_, source_.c_str(), &buffer, PA_STREAM_ADJUST_LATENCY);
    const auto ready = connection_->wait_until_ready(stream_);
    // Until now the state callback was the one that `wait_until_ready` uses to wake itself. A
    // failure to start is therefore returned from here, and `on_error` hears only of later ones.
    if (ready) pa_stream_set_state_callback(stream_, on_state_change, this);
    return ready;
  }

 private:
  static void on_state_change(pa_stream* stream, void* self_pointer) {
    const auto& self = *static_cast<PulseInputStream*>(self_pointer);
    if (pa_stream_get_state(stream) == PA_STREAM_FAILED) {
      self.callbacks_.on_error(self.connection_->last_failure().error());
    }
  }

  // Runs on the connection's thread. The data belongs to the stream and is valid only until
  // `pa_stream_drop`, so `on_data` must copy what it wants to keep.
  static void on_readable(pa_stream* stream, std::size_t, void* self_pointer) {
    const auto& self = *static_cast<PulseInputStream*>(self_pointer);
    const void* block = nullptr;
    std::size_t size = 0;
    // A size of zero means that nothing is left. A gap has a size but a null block, and it must be
    // dropped like any other, or the next peek would return it again.
    while (pa_stream_peek(stream, &block, &size) == 0 && size > 0) {
      // A block without data stands for audio that was lost.
      if (block) self.callbacks_.on_data({static_cast<const std::byte*>(block), size});
      pa_stream_drop(stream);
    }
  }

  std::shared_ptr<PulseConnection> connection_;
  std::string source_;
  pa_sample_spec format_;
  StreamCallbacks callbacks_;
  pa_stream* stream_ = nullptr;
};

class PulseAudioInput final : public AudioInput {
 public:
  explicit PulseAudioInput(std::string product_name) : server_(std::move(product_name)) {}

  std::vector<InputDevice> input_devices() override {
    std::vector<InputDevice> devices;
    // A server that cannot be reached gives an empty list here, not an error.
    for (const auto& microphone : find_microphones(nullptr).value_or(Microphones{})) {
      devices.push_back(microphone.device);
    }
    return devices;
  }

  // The server's default source may be no microphone at all.
  std::optional<InputDevice> default_input_device() override {
    // The server resolves this special name to its current default. If that is a monitor,
    // `collect_microphone` leaves it out and the first real microphone is taken; if the lookup
    // itself fails, there is no second try.
    auto found = find_microphones("@DEFAULT_SOURCE@");
    if (found && found->empty()) found = find_microphones(nullptr);
    if (!found || found->empty()) return std::nullopt;
    return found->front().device;
  }

  Result<StreamConfig> default_config(const InputDevice& device) override {
    const auto found = find_microphones(device.id.c_str());
    if (!found) return std::unexpected(found.error());
    // The lookup worked but matched nothing, as when the device was unplugged after it was listed.
    if (found->empty()) return failure("the microphone is no longer there");
    return found->front().config;
  }

  Result<std::unique_ptr<InputStream>> open_stream(const InputDevice& device,
                                                   const StreamConfig& config,
                                                   StreamCallbacks callbacks) override {
    const auto connection = server_.connection();
    if (!connection) return std::unexpected(connection.error());
    return std::make_unique<PulseInputStream>(*connection, device.id, config, std::move(callbacks));
  }

 private:
  using Microphones = std::vector<Microphone>;

  // The one with this name, or all of them for a null name.
  Result<Microphones> find_microphones(const char* name) {
    const auto connection = server_.connection();
    if (!connection) return std::unexpected(connection.error());
    PulseConnection& pulse = **connection;
    const std::lock_guard lock(pulse);
    Microphones found;
    // `found` is a local that the callback writes to, which works because `complete` lets no
    // callback run after it returns. It also turns a null operation into an error.
    const auto outcome = pulse.complete(
        name ? pa_context_get_source_info_by_name(pulse.context(), name, collect_microphone, &found)
             : pa_context_get_source_info_list(pulse.context(), collect_microphone, &found));
    if (!outcome) return std::unexpected(outcome.error());
    return found;
  }

  PulseServer server_;
};

}  // namespace

std::unique_ptr<AudioInput> make_pulse_audio_input(std::string product_name) {
  return std::make_unique<PulseAudioInput>(std::move(product_name));
}

}  // namespace mirel

/*
 * Plays short WAV sounds on a thread of its own. `play` leaves the sound in a single slot and
 * returns; the thread takes it, gets a connection and writes all the samples at once. Each sound
 * has its own stream, which disconnects itself when it has played out, so a new sound need not
 * wait for the last one to end.
 */
#include <condition_variable>
#include <cstring>
#include <thread>

#include "core/base/system.h"
#include "platform/linux/pulse_connection.h"
#include "platform/linux/services.h"

namespace mirel {
namespace {

// These positions hold for 16-bit PCM with the plain 44-byte header, in which the samples follow
// directly. The sounds given to `play` must have that form.
constexpr std::size_t kChannelsOffset = 22;
constexpr std::size_t kSampleRateOffset = 24;
constexpr std::size_t kHeaderBytes = 44;

constexpr pa_usec_t kLatencyUs = 40 * PA_USEC_PER_MSEC;

pa_sample_spec format_of(std::string_view wav) {
  // The low byte of a two-byte little-endian field, enough for any count PulseAudio accepts.
  pa_sample_spec format{.format = PA_SAMPLE_S16LE,
                        .channels = static_cast<std::uint8_t>(wav[kChannelsOffset])};
  // Copied because the bytes in a view need not be aligned for an integer.
  std::memcpy(&format.rate, wav.data() + kSampleRateOffset, sizeof format.rate);
  return format;
}

// Returns once the server has the whole sound. The context keeps the stream until it has played.
void start_playing(PulseConnection& pulse, std::string_view wav) {
  const std::lock_guard lock(pulse);
  const pa_sample_spec format = format_of(wav);
  const std::unique_ptr<pa_stream, decltype(&pa_stream_unref)> owner(
      pa_stream_new(pulse.context(), "Sound effect", &format, nullptr), pa_stream_unref);
  pa_stream* stream = owner.get();
  if (!stream) return;

  // `tlength` is how much the server tries to keep buffered: at 44,100 Hz in mono, 40 ms are 1,764
  // frames of 2 bytes, or 3,528 bytes.
  const pa_buffer_attr buffer{
      .maxlength = kServersChoice,
      .tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(kLatencyUs, &format)),
      .prebuf = kServersChoice,
      .minreq = kServersChoice};
  pa_stream_connect_playback(stream, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr);
  if (!pulse.wait_until_ready(stream)) return;

  const std::string_view samples = wav.substr(kHeaderBytes);
  // Without a function to free the data, PulseAudio copies it, so the view is not needed after
  // this call.
  pa_stream_write(stream, samples.data(), samples.size(), nullptr, 0, PA_SEEK_RELATIVE);
  const auto close = [](pa_stream* played, int, void*) { pa_stream_disconnect(played); };
  // Giving up the reference does not cancel the drain; `close` still runs on the connection's
  // thread once the last sample has played.
  if (pa_operation* drain = pa_stream_drain(stream, close, nullptr)) pa_operation_unref(drain);
}

// Reaching the server can take a while, so a thread does it for the caller.
class PulseSoundPlayer final : public SoundPlayer {
 public:
  explicit PulseSoundPlayer(std::string product_name) : server_(std::move(product_name)) {}

  void play(std::string_view wav) override {
    const std::lock_guard lock(mutex_);
    // Replaces a sound that the thread has not taken yet. Only the view is stored, so the bytes
    // must outlive the thread's use of them.
    next_sound_ = wav;
    sound_requested_.notify_one();
  }

 private:
  void run(std::stop_token stop) {
    set_thread_name("mirel-sounds");
    while (const auto wav = await_sound(stop)) {
      // If the server cannot be reached this sound is dropped, and the next one tries again.
      if (const auto pulse = server_.connection()) start_playing(**pulse, *wav);
    }
  }

  std::optional<std::string_view> await_sound(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    sound_requested_.wait(lock, stop, [&] { return next_sound_.has_value(); });
    // The wait also ends on a stop request. That is checked first, so a sound still waiting at
    // shutdown is not played.
    return stop.stop_requested() ? std::nullopt : std::exchange(next_sound_, std::nullopt);
  }

  PulseServer server_;
  std::mutex mutex_;
  std::condition_variable_any sound_requested_;
  std::optional<std::string_view> next_sound_;
  // Declared last, so the thread starts when the other members exist and is stopped and joined
  // before they are destroyed.
  std::jthread thread_{[this](std::stop_token stop) { run(stop); }};
};

}  // namespace

std::unique_ptr<SoundPlayer> make_pulse_sound_player(std::string product_name) {
  return std::make_unique<PulseSoundPlayer>(std::move(product_name));
}

}  // namespace mirel

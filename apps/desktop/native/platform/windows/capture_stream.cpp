#include "platform/windows/capture_stream.h"

#include <cstring>
#include <thread>
#include <vector>

namespace mirel {
namespace {

using Microsoft::WRL::ComPtr;

// Packets still arrive every 10 ms. The room only keeps a stall of ours from losing speech.
constexpr REFERENCE_TIME kBufferIn100Ns = 10'000'000;
// An unplugged device just stops signalling, and admits its loss only when asked.
constexpr DWORD kLongestSilenceMs = 200;

class CaptureStream final : public InputStream {
 public:
  CaptureStream(ComPtr<IAudioClient> client, StreamCallbacks callbacks)
      : client_(std::move(client)), callbacks_(std::move(callbacks)) {}

  ~CaptureStream() override {
    if (!thread_.joinable()) return;
    SetEvent(stop_.get());
    thread_.join();
    client_->Stop();
  }

  HRESULT open(const WAVEFORMATEX& format) {
    frame_bytes_ = format.nBlockAlign;
    HRESULT result =
        client_->Initialize(AUDCLNT_SHAREMODE_SHARED, AUDCLNT_STREAMFLAGS_EVENTCALLBACK,
                            kBufferIn100Ns, 0, &format, nullptr);
    if (SUCCEEDED(result)) result = client_->SetEventHandle(packet_ready_.get());
    if (SUCCEEDED(result)) result = client_->GetService(IID_PPV_ARGS(capture_.GetAddressOf()));
    return result;
  }

  Result<> start() override {
    if (const HRESULT result = client_->Start(); FAILED(result)) {
      return std::unexpected(audio_error_text(result));
    }
    thread_ = std::thread(&CaptureStream::deliver_until_stopped, this);
    return {};
  }

 private:
  void deliver_until_stopped() {
    set_thread_name("mirel-mic-stream");
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    const ComApartment apartment(ComApartment::MultiThreaded);
    const HANDLE events[] = {stop_.get(), packet_ready_.get()};
    while (WaitForMultipleObjects(std::size(events), events, FALSE, kLongestSilenceMs) !=
           WAIT_OBJECT_0) {
      if (const HRESULT result = deliver_packets(); FAILED(result)) {
        return callbacks_.on_error(audio_error_text(result));
      }
    }
  }

  HRESULT deliver_packets() {
    for (;;) {
      BYTE* data = nullptr;
      UINT32 frames = 0;
      DWORD flags = 0;
      const HRESULT result = capture_->GetBuffer(&data, &frames, &flags, nullptr, nullptr);
      if (FAILED(result) || result == AUDCLNT_S_BUFFER_EMPTY) return result;

      // A packet marked as silent holds whatever was there before.
      packet_.assign(frames * frame_bytes_, std::byte{});
      if (!(flags & AUDCLNT_BUFFERFLAGS_SILENT)) std::memcpy(packet_.data(), data, packet_.size());
      capture_->ReleaseBuffer(frames);
      callbacks_.on_data(packet_);
    }
  }

  // Keeps the opening thread in its apartment for as long as the objects below live.
  const ComApartment apartment_{ComApartment::MultiThreaded};
  const OwnedHandle stop_ = make_event();
  const OwnedHandle packet_ready_ = make_event();
  const ComPtr<IAudioClient> client_;
  ComPtr<IAudioCaptureClient> capture_;
  const StreamCallbacks callbacks_;
  std::size_t frame_bytes_ = 0;
  std::vector<std::byte> packet_;
  std::thread thread_;
};

}  // namespace

Result<std::unique_ptr<InputStream>> open_capture_stream(ComPtr<IAudioClient> client,
                                                         const WAVEFORMATEX& format,
                                                         StreamCallbacks callbacks) {
  auto stream = std::make_unique<CaptureStream>(std::move(client), std::move(callbacks));
  if (const HRESULT result = stream->open(format); FAILED(result)) {
    return std::unexpected(audio_error_text(result));
  }
  return stream;
}

std::string audio_error_text(HRESULT error) {
  switch (error) {
    case E_ACCESSDENIED: return "Windows' privacy settings deny access to the microphone";
    case AUDCLNT_E_DEVICE_INVALIDATED: return "the device was unplugged or disabled";
    case AUDCLNT_E_DEVICE_IN_USE: return "another program is using the device exclusively";
    case AUDCLNT_E_SERVICE_NOT_RUNNING: return "the Windows audio service is not running";
    case AUDCLNT_E_UNSUPPORTED_FORMAT: return "the device does not support this format";
    default: return error_text(error);
  }
}

}  // namespace mirel

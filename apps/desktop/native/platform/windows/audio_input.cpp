#include "platform/windows/capture_stream.h"
#include "platform/windows/services.h"

#include <initguid.h>
#include <mmdeviceapi.h>

#include <functiondiscoverykeys_devpkey.h>
#include <mmreg.h>

namespace mirel {
namespace {

using Microsoft::WRL::ComPtr;

// A device, ready to be opened in the format in which Windows mixes it.
struct Endpoint {
  ComPtr<IAudioClient> client;
  Owned<WAVEFORMATEX*, CoTaskMemFree> mix_format;
};

// Made for each call, because a COM object cannot outlive the apartment of the calling thread.
HRESULT create_enumerator(ComPtr<IMMDeviceEnumerator>& enumerator) {
  return CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                          IID_PPV_ARGS(enumerator.GetAddressOf()));
}

std::optional<InputDevice> describe_device(IMMDevice& device) {
  ComText id;
  ComPtr<IPropertyStore> properties;
  PROPVARIANT name{};
  const Owned<PROPVARIANT*, PropVariantClear> clear_name(&name);
  if (FAILED(device.GetId(id.receive())) ||
      FAILED(device.OpenPropertyStore(STGM_READ, properties.GetAddressOf())) ||
      FAILED(properties->GetValue(PKEY_Device_FriendlyName, &name)) || name.vt != VT_LPWSTR) {
    return std::nullopt;
  }
  return InputDevice{native_to_utf8(id.view()), native_to_utf8(name.pwszVal)};
}

Result<Endpoint> open_endpoint(const InputDevice& input) {
  ComPtr<IMMDeviceEnumerator> enumerator;
  ComPtr<IMMDevice> device;
  ComPtr<IAudioClient> client;
  WAVEFORMATEX* mix_format = nullptr;

  HRESULT result = create_enumerator(enumerator);
  if (SUCCEEDED(result)) {
    result = enumerator->GetDevice(to_wide(input.id).c_str(), device.GetAddressOf());
  }
  if (SUCCEEDED(result)) {
    result = device->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr,
                              reinterpret_cast<void**>(client.GetAddressOf()));
  }
  if (SUCCEEDED(result)) result = client->GetMixFormat(&mix_format);
  if (FAILED(result)) return std::unexpected(audio_error_text(result));
  return Endpoint{std::move(client), decltype(Endpoint::mix_format)(mix_format)};
}

// Samples with fewer valid bits than their container fill its upper end, so only its size matters.
std::optional<SampleFormat> sample_format_of(const WAVEFORMATEX& format) {
  const DWORD tag = format.wFormatTag == WAVE_FORMAT_EXTENSIBLE
                        ? reinterpret_cast<const WAVEFORMATEXTENSIBLE&>(format).SubFormat.Data1
                        : format.wFormatTag;
  const auto is = [&](DWORD kind, WORD bits) {
    return tag == kind && format.wBitsPerSample == bits;
  };
  if (is(WAVE_FORMAT_IEEE_FLOAT, 32)) return SampleFormat::F32;
  if (is(WAVE_FORMAT_IEEE_FLOAT, 64)) return SampleFormat::F64;
  if (is(WAVE_FORMAT_PCM, 8)) return SampleFormat::U8;
  if (is(WAVE_FORMAT_PCM, 16)) return SampleFormat::I16;
  if (is(WAVE_FORMAT_PCM, 32)) return SampleFormat::I32;
  if (is(WAVE_FORMAT_PCM, 64)) return SampleFormat::I64;
  return std::nullopt;
}

bool is_in_format(const StreamConfig& config, const WAVEFORMATEX& format) {
  return config.sample_rate == format.nSamplesPerSec && config.channels == format.nChannels &&
         config.format == sample_format_of(format);
}

class WasapiInput final : public AudioInput {
 public:
  std::vector<InputDevice> input_devices() override {
    const ComApartment apartment(ComApartment::MultiThreaded);
    ComPtr<IMMDeviceEnumerator> enumerator;
    ComPtr<IMMDeviceCollection> all;
    UINT count = 0;
    if (FAILED(create_enumerator(enumerator)) ||
        FAILED(enumerator->EnumAudioEndpoints(eCapture, DEVICE_STATE_ACTIVE, all.GetAddressOf())) ||
        FAILED(all->GetCount(&count))) {
      return {};
    }

    std::vector<InputDevice> inputs;
    for (UINT index = 0; index < count; ++index) {
      ComPtr<IMMDevice> device;
      if (FAILED(all->Item(index, device.GetAddressOf()))) continue;
      if (auto input = describe_device(*device.Get())) inputs.push_back(std::move(*input));
    }
    return inputs;
  }

  std::optional<InputDevice> default_input_device() override {
    const ComApartment apartment(ComApartment::MultiThreaded);
    ComPtr<IMMDeviceEnumerator> enumerator;
    ComPtr<IMMDevice> device;
    if (FAILED(create_enumerator(enumerator)) ||
        FAILED(enumerator->GetDefaultAudioEndpoint(eCapture, eConsole, device.GetAddressOf()))) {
      return std::nullopt;
    }
    return describe_device(*device.Get());
  }

  Result<StreamConfig> default_config(const InputDevice& device) override {
    const ComApartment apartment(ComApartment::MultiThreaded);
    const auto endpoint = open_endpoint(device);
    if (!endpoint) return std::unexpected(endpoint.error());
    const WAVEFORMATEX& format = *endpoint->mix_format;
    const auto sample_format = sample_format_of(format);
    if (!sample_format) return failure("unknown {}-bit sample format", format.wBitsPerSample);
    return StreamConfig{format.nSamplesPerSec, format.nChannels, *sample_format};
  }

  Result<std::unique_ptr<InputStream>> open_stream(const InputDevice& device,
                                                   const StreamConfig& config,
                                                   StreamCallbacks callbacks) override {
    const ComApartment apartment(ComApartment::MultiThreaded);
    const auto endpoint = open_endpoint(device);
    if (!endpoint) return std::unexpected(endpoint.error());
    if (!is_in_format(config, *endpoint->mix_format)) {
      return std::unexpected(audio_error_text(AUDCLNT_E_UNSUPPORTED_FORMAT));
    }
    return open_capture_stream(endpoint->client, *endpoint->mix_format, std::move(callbacks));
  }

 private:
  // Otherwise COM would load and unload the audio libraries at every step of a dictation's start.
  const Owned<CO_MTA_USAGE_COOKIE, CoDecrementMTAUsage> keep_com_loaded_{[] {
    CO_MTA_USAGE_COOKIE cookie = nullptr;
    CoIncrementMTAUsage(&cookie);
    return cookie;
  }()};
};

}  // namespace

std::unique_ptr<AudioInput> make_audio_input() { return std::make_unique<WasapiInput>(); }

}  // namespace mirel

#pragma once

#include <memory>
#include <string>

#include "platform/audio_input.h"
#include "platform/windows/win32.h"

#include <audioclient.h>
#include <wrl/client.h>

namespace mirel {

// Records from `client` in shared mode. The calling thread must be in a COM apartment.
Result<std::unique_ptr<InputStream>> open_capture_stream(
    Microsoft::WRL::ComPtr<IAudioClient> client, const WAVEFORMATEX& format,
    StreamCallbacks callbacks);

// Windows has no texts for the errors of its audio services.
std::string audio_error_text(HRESULT error);

}  // namespace mirel

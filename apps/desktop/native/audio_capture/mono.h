// From a device's own samples to one channel of floats between -1 and 1.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "core/base/result.h"
#include "platform/audio_input.h"

namespace mirel {

// Fails for the formats that `downmix_to_mono` cannot read.
Result<> check_sample_format(SampleFormat format);

// Replaces `mono` with the average of each whole frame in `block`.
void downmix_to_mono(std::span<const std::byte> block, const StreamConfig& config,
                     std::vector<float>& mono);

}  // namespace mirel

#include "platform/windows/keyboard_repeat.h"

#include <algorithm>

namespace mirel {
namespace {

// The settings' steps stand for about these, as Windows documents them; keyboards differ from them
// by up to a fifth.
constexpr auto kDelayStep = 250ms;
constexpr int kLastDelayStep = 3;
constexpr double kSlowestRepeatsPerSecond = 2.5;
constexpr double kFastestRepeatsPerSecond = 30;
constexpr DWORD kLastSpeedStep = 31;

Duration interval_of(DWORD speed_step) {
  const double step = std::min(speed_step, kLastSpeedStep);
  const double per_second =
      kSlowestRepeatsPerSecond +
      step * (kFastestRepeatsPerSecond - kSlowestRepeatsPerSecond) / kLastSpeedStep;
  return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(1 / per_second));
}

}  // namespace

std::optional<KeyRepeat> key_repeat_of(const FILTERKEYS& filter, int delay_step, DWORD speed_step) {
  if (filter.dwFlags & FKF_FILTERKEYSON) {
    if (filter.iDelayMSec == 0 || filter.iRepeatMSec == 0) return std::nullopt;
    return KeyRepeat{.delay = std::chrono::milliseconds(filter.iDelayMSec),
                     .interval = std::chrono::milliseconds(filter.iRepeatMSec)};
  }
  return KeyRepeat{.delay = kDelayStep * (std::clamp(delay_step, 0, kLastDelayStep) + 1),
                   .interval = interval_of(speed_step)};
}

std::optional<KeyRepeat> system_key_repeat() {
  FILTERKEYS filter{.cbSize = sizeof filter};
  int delay_step = 0;
  DWORD speed_step = 0;
  if (!SystemParametersInfoW(SPI_GETFILTERKEYS, sizeof filter, &filter, 0) ||
      !SystemParametersInfoW(SPI_GETKEYBOARDDELAY, 0, &delay_step, 0) ||
      !SystemParametersInfoW(SPI_GETKEYBOARDSPEED, 0, &speed_step, 0)) {
    return std::nullopt;
  }
  return key_repeat_of(filter, delay_step, speed_step);
}

}  // namespace mirel

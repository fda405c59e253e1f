#pragma once

#include "core/base/log.h"

namespace mirel {

inline constexpr Log kInjectorLog{"mirel_desktop_lib::injector"};

}  // namespace mirel

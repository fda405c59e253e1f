// A window's definition in the terms of Windows.
#pragma once

#include "platform/window.h"
#include "platform/windows/native_window.h"

namespace mirel {

// The styles, and the bounds on `monitor`. A window never starts out larger than the work area,
// where its title bar would be out of reach.
NativeWindow::Shape shape_of(const WindowDefinition& definition, const Monitor& monitor);

// In physical pixels, with the frame around a page of `size`.
SIZE outer_size(const WindowDefinition& definition, LogicalSize size, double scale_factor);

}  // namespace mirel

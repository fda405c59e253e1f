/*
 * Keeps what a window was told in a guarded state, and works out its bounds from that and the
 * definition.
 */
#include "tests/support/desktop/fake_window.h"

namespace mirel {

// The state reads `this->definition` because the parameter of that name has been moved from by
// then.
FakeWindow::FakeWindow(WindowDefinition definition, WebViewSetup web_view,
                       std::function<void()> on_close_request)
    : definition(std::move(definition)),
      web_view_(std::move(web_view)),
      on_close_request_(std::move(on_close_request)),
      state_(State{.visible = this->definition.visible}) {}

void FakeWindow::bring_forward() {
  const auto state = state_.lock();
  state->visible = state->focused = true;
}

void FakeWindow::hide() {
  const auto state = state_.lock();
  state->visible = state->focused = false;
}

std::optional<Rect> FakeWindow::bounds() {
  const State now = state();
  if (!now.has_bounds) return std::nullopt;
  const double scale = scale_factor();
  // The size is scaled but the position is not: 400 x 300 at a scale of 1.5 gives 600 x 450.
  return Rect{now.position.x, now.position.y, std::int32_t(definition.size.width * scale),
              std::int32_t(definition.size.height * scale)};
}

}  // namespace mirel

// The idle pill's glint as the page hands it to the window, which draws it while the page rests.
#pragma once

#include "core/base/json_form.h"
#include "core/base/result.h"
#include "platform/window.h"

namespace mirel {

constexpr auto json_form(Of<LogicalRect>) {
  using T = LogicalRect;
  return record("LogicalRect", member("x", &T::x), member("y", &T::y), member("width", &T::width),
                member("height", &T::height));
}

constexpr auto json_form(Of<Rgba>) {
  using T = Rgba;
  return record("Rgba", member("red", &T::red), member("green", &T::green),
                member("blue", &T::blue), member("alpha", &T::alpha));
}

constexpr auto json_form(Of<GlintLook>) {
  using T = GlintLook;
  return record("GlintLook", member("opacity", &T::opacity), member("stretch", &T::stretch),
                member("seconds", &T::seconds));
}

constexpr auto json_form(Of<Glint>) {
  using T = Glint;
  return record("Glint", member("box", &T::box), member("colours", &T::colours),
                member("looks", &T::looks), member("startSeconds", &T::start_seconds));
}

// Whether a window can draw it: a small box, a few colours and looks of sensible values.
Result<> check_glint(const Glint& glint);

}  // namespace mirel

#pragma once

#include <array>
#include <initializer_list>

#include <X11/extensions/XInput2.h>

namespace mirel {

// The XInput 2 events of one device, or of a group such as all master devices, to select.
class InputEventMask {
 public:
  InputEventMask(int device, std::initializer_list<int> event_types)
      : mask_{device, static_cast<int>(bits_.size()), bits_.data()} {
    for (const int type : event_types) XISetMask(bits_.data(), type);
  }
  InputEventMask(const InputEventMask&) = delete;

  XIEventMask* get() { return &mask_; }

 private:
  std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits_{};
  XIEventMask mask_;
};

}  // namespace mirel

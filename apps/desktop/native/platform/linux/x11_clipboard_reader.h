#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/x11_connection.h"

namespace mirel {

// Asks whoever owns the clipboard for its content, and gives up on an owner that hangs. For one
// thread at a time.
class ClipboardReader {
 public:
  explicit ClipboardReader(XConnection x);

  // The names of the forms on offer. Empty when there is no owner, or it does not answer.
  std::vector<std::string> targets();
  Result<XProperty> read(const std::string& target);
  // How often the clipboard has got a new owner or new content.
  std::uint32_t changes();

 private:
  Result<XProperty> request(Atom target, Duration patience);
  Result<XProperty> receive_pieces(Atom property);
  std::optional<XProperty> take(Atom property);
  std::optional<XEvent> await(Instant deadline, const std::function<bool(const XEvent&)>& wanted);

  XConnection x_;
  ::Window window_ = x_.create_helper_window();
  Atom clipboard_ = x_.atom("CLIPBOARD");
  int change_event_ = -1;
  std::uint32_t changes_ = 0;
  // So that an owner that hangs costs one wait, not one for each kind of content.
  std::optional<std::uint32_t> unanswered_at_change_;
};

}  // namespace mirel

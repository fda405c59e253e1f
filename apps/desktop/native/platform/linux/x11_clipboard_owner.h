#pragma once

#include <future>
#include <map>
#include <memory>
#include <string>

#include "platform/linux/x11_event_thread.h"

namespace mirel {

// The X server stores no clipboard. Whoever wrote last owns it, and has to hand the content to each
// program that asks. This does so on a thread of its own, which waits for none of them.
class ClipboardOwner {
 public:
  struct Form {
    std::string type;
    std::shared_ptr<const std::string> bytes;
  };
  // The forms of the content, by the names under which programs ask for them.
  using Offer = std::map<std::string, Form>;

  explicit ClipboardOwner(XConnection x);
  // The content would end with the program, so a clipboard manager gets a moment to copy it.
  ~ClipboardOwner();

  // Callable from any thread. False when another program was quicker.
  bool own(const Offer& offer);

 private:
  // Content that is too long for one property goes in pieces, each after the last was taken.
  struct Transfer {
    Form form;
    std::size_t sent = 0;
  };
  struct Destination {
    ::Window window;
    Atom property;

    auto operator<=>(const Destination&) const = default;
  };

  bool take_ownership(const Offer& offer);
  bool is_owner() const;
  Time server_time() const;
  void ask_manager_to_save();

  void on_event(const XEvent& event);
  void answer(const XSelectionRequestEvent& request);
  bool deliver(Atom target, Destination to);
  bool deliver_several(Destination to);
  void begin_transfer(const Form& form, Destination to);
  void continue_transfer(Destination to);

  XConnection x_;
  ::Window window_ = x_.create_helper_window();
  Atom clipboard_ = x_.atom("CLIPBOARD");
  Time owned_since_ = CurrentTime;
  std::map<Atom, Form> forms_;
  std::map<Destination, Transfer> transfers_;
  std::optional<std::promise<void>> saved_;
  XEventThread thread_{"mirel-clipboard", x_, [this](XEvent& event) { on_event(event); }};
};

}  // namespace mirel

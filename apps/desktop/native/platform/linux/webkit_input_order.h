#pragma once

#include <webkit2/webkit2.h>

#include <cstdint>
#include <deque>
#include <memory>

#include "platform/linux/glib_support.h"
#include "platform/linux/release_with.h"

namespace mirel {

// Keeps the keyboard and the mouse in the order the user gave them.
//
// WebKit hands its page the keys one at a time, each once the page has dealt with the one before,
// and the mouse buttons the same way, but each line without regard to the other. On a busy page a
// click into another field overtook the letters still waiting, and they went into that field; keys
// typed after a click overtook it the other way. So input that would change lines waits here until
// the page has begun on everything of the other line before it, and all input after it waits
// behind it, in the order it came.
//
// The page tells of each key and button it begins on. A copy of a key that WebKit sends through GTK
// again is not input: it passes at once and is not counted, since WebKit waits for exactly that
// copy.
//
// Lives on the main thread, as long as the view.
class InputOrder {
 public:
  explicit InputOrder(WebKitWebView* view);
  InputOrder(const InputOrder&) = delete;
  ~InputOrder();

  // The page has begun on one more key event.
  void key_seen();
  // The page has begun on one more press or release of a mouse button.
  void button_seen();
  // A new page, or none for a moment: what was sent to the one before will never be seen.
  void forget_sent_input();

 private:
  using Event = std::unique_ptr<GdkEvent, ReleaseWith<gdk_event_free>>;

  // Events that the page has still to begin on.
  struct Outstanding {
    std::uint64_t sent = 0;
    std::uint64_t seen = 0;
    bool any() const { return seen < sent; }
    void note_seen() { seen += any(); }
  };

  gboolean on_event(GdkEvent* event);
  bool may_go(const GdkEvent* event) const;
  void pass_on_what_may_go();
  void pass_on(GdkEvent* event);
  void note_sent(const GdkEvent* event);
  void progress();
  void give_up_waiting();
  void restart_patience();
  void stop_patience();

  WebKitWebView* view_;
  Outstanding keys_;
  Outstanding buttons_;
  std::deque<Event> held_;
  bool passing_on_ = false;
  guint patience_ = 0;
  Signals signals_;
};

}  // namespace mirel

#pragma once

#include <webkit2/webkit2.h>

#include <cstdint>
#include <deque>
#include <memory>

#include "platform/linux/glib_support.h"
#include "platform/linux/release_with.h"

namespace mirel {

// Keeps a mouse button behind the keys that were typed before it.
//
// WebKit hands its page one key at a time, each once the page has dealt with the one before, but
// a mouse button at once. On a busy page a click into another field overtook the letters still
// waiting, and they went into that field. So a button waits here until the page has seen every
// earlier key, and whatever comes after the button waits behind it.
//
// Lives on the main thread, as long as the view.
class InputOrder {
 public:
  explicit InputOrder(WebKitWebView* view);
  InputOrder(const InputOrder&) = delete;
  ~InputOrder();

  // The page has had one more key event.
  void key_seen();
  // A new page, or none for a moment: what was sent to the one before will never be seen.
  void forget_sent_keys();

 private:
  using Event = std::unique_ptr<GdkEvent, ReleaseWith<gdk_event_free>>;

  gboolean on_key(GdkEvent* event);
  gboolean on_button(GdkEvent* event);
  void pass_on_what_may_go();
  void pass_on(GdkEvent* event);
  void restart_patience();

  WebKitWebView* view_;
  std::uint64_t keys_sent_ = 0;
  std::uint64_t keys_seen_ = 0;
  std::deque<Event> held_;
  bool passing_on_ = false;
  guint patience_ = 0;
  Signals signals_;
};

}  // namespace mirel

#pragma once

#include <glib.h>

#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace mirel {

// Hands messages to a page in the order they came, a long one in pieces.
//
// Handing a text to WebKit costs the main thread 10 to 20 ms a megabyte, and the list of 10,000
// recordings is 4 MB: while that went in one piece, the windows were not drawn for 35 to 90 ms, and
// the pill, whose frames the main thread puts on the screen, stood still. A piece goes at a time,
// each in a turn of the main loop of its own and after drawing.
//
// Main thread only.
class PageDelivery {
 public:
  // Takes a piece for `addressee`; `more` says that pieces of the same message follow.
  using Send = std::function<void(const std::string& addressee, std::string_view piece, bool more)>;

  explicit PageDelivery(Send send) : send_(std::move(send)) {}
  PageDelivery(const PageDelivery&) = delete;
  ~PageDelivery();

  void add(std::string addressee, std::string message);

 private:
  struct Message {
    std::string addressee;
    std::string text;
    std::size_t sent = 0;
  };

  static gboolean send_some(gpointer self);
  void send_until_full();

  Send send_;
  std::deque<Message> unsent_;
  guint sending_ = 0;
};

// The length of the first piece of `text`, at most `most` bytes, never ending inside a character.
std::size_t piece_length(std::string_view text, std::size_t most);

}  // namespace mirel

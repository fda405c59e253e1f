#include "platform/linux/page_delivery.h"

#include <gdk/gdk.h>

#include <algorithm>

namespace mirel {
namespace {

// 2 to 5 ms of the main thread's time. Short messages, the pill's levels and states, go whole
// and several at a turn.
constexpr std::size_t kPieceBytes = 256 * 1024;

// After the windows have been drawn.
constexpr int kDeliveryPriority = GDK_PRIORITY_REDRAW + 1;

bool continues_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::size_t piece_length(std::string_view text, std::size_t most) {
  if (text.size() <= most) return text.size();
  std::size_t length = most;
  while (length > 0 && continues_character(text[length])) --length;
  return length > 0 ? length : most;
}

PageDelivery::~PageDelivery() {
  if (sending_) g_source_remove(sending_);
}

void PageDelivery::add(std::string addressee, std::string message) {
  unsent_.push_back({std::move(addressee), std::move(message)});
  if (!sending_) sending_ = g_idle_add_full(kDeliveryPriority, send_some, this, nullptr);
}

gboolean PageDelivery::send_some(gpointer self) {
  auto& delivery = *static_cast<PageDelivery*>(self);
  delivery.send_until_full();
  if (!delivery.unsent_.empty()) return G_SOURCE_CONTINUE;
  delivery.sending_ = 0;
  return G_SOURCE_REMOVE;
}

void PageDelivery::send_until_full() {
  std::size_t budget = kPieceBytes;
  while (!unsent_.empty() && budget > 0) {
    Message& message = unsent_.front();
    const std::string_view rest = std::string_view(message.text).substr(message.sent);
    const std::size_t length = piece_length(rest, budget);
    // A long message begins in a turn of its own rather than behind a short one.
    if (length < rest.size() && budget < kPieceBytes) return;
    message.sent += length;
    budget -= std::min(budget, length);
    const bool more = message.sent < message.text.size();
    send_(message.addressee, rest.substr(0, length), more);
    if (!more) unsent_.pop_front();
  }
}

}  // namespace mirel

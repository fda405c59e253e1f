#include "platform/linux/webkit_input_order.h"

#include <utility>

namespace mirel {
namespace {

// A page that has stopped answering, or a key that never reached it, must not hold the mouse.
// Counted from the last key the page saw, so a page that is slow but keeps up still keeps order.
constexpr guint kPatienceMs = 1500;

bool is_key(const GdkEvent* event) {
  return event->type == GDK_KEY_PRESS || event->type == GDK_KEY_RELEASE;
}

}  // namespace

InputOrder::InputOrder(WebKitWebView* view) : view_(view) {
  for (const char* signal : {"key-press-event", "key-release-event"}) {
    signals_.connect(view, signal, [this](GdkEvent* event) { return on_key(event); });
  }
  for (const char* signal : {"button-press-event", "button-release-event"}) {
    signals_.connect(view, signal, [this](GdkEvent* event) { return on_button(event); });
  }
}

InputOrder::~InputOrder() {
  if (patience_) g_source_remove(patience_);
}

void InputOrder::key_seen() {
  if (keys_seen_ < keys_sent_) ++keys_seen_;
  restart_patience();
  pass_on_what_may_go();
}

void InputOrder::forget_sent_keys() {
  keys_seen_ = keys_sent_;
  pass_on_what_may_go();
}

// Returning true keeps the event from WebKit, which sees it later through `pass_on`.
gboolean InputOrder::on_key(GdkEvent* event) {
  if (passing_on_) return false;
  if (!held_.empty()) {
    held_.emplace_back(gdk_event_copy(event));
    return true;
  }
  ++keys_sent_;
  return false;
}

gboolean InputOrder::on_button(GdkEvent* event) {
  if (passing_on_ || (held_.empty() && keys_seen_ == keys_sent_)) return false;
  const bool first = held_.empty();
  held_.emplace_back(gdk_event_copy(event));
  if (first) restart_patience();
  return true;
}

void InputOrder::pass_on_what_may_go() {
  while (!held_.empty()) {
    const bool is_button = !is_key(held_.front().get());
    if (is_button && keys_seen_ < keys_sent_) return;
    const Event event = std::move(held_.front());
    held_.pop_front();
    if (!is_button) ++keys_sent_;
    pass_on(event.get());
  }
  if (patience_) g_source_remove(std::exchange(patience_, 0));
}

void InputOrder::pass_on(GdkEvent* event) {
  passing_on_ = true;
  gtk_widget_event(GTK_WIDGET(view_), event);
  passing_on_ = false;
}

void InputOrder::restart_patience() {
  if (patience_) g_source_remove(patience_);
  patience_ = 0;
  if (held_.empty()) return;
  const auto give_up = +[](gpointer self) {
    auto& order = *static_cast<InputOrder*>(self);
    order.patience_ = 0;
    order.forget_sent_keys();
    return G_SOURCE_REMOVE;
  };
  patience_ = g_timeout_add(kPatienceMs, give_up, this);
}

}  // namespace mirel

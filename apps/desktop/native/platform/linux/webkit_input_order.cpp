#include "platform/linux/webkit_input_order.h"

#include <optional>
#include <utility>

#include "platform/linux/gdk_event_origin.h"

namespace mirel {
namespace {

// A page that has stopped answering, or input that never reached it, must not hold the rest for
// long. Counted from the page's last sign of progress, so a page that is slow but keeps up still
// keeps the order.
constexpr guint kPatienceMs = 1500;

// The lines in which WebKit passes input to its page, each in order but apart from the others.
enum class Line { Keys, Mouse, Wheel };

std::optional<Line> line_of(const GdkEvent* event) {
  switch (event->type) {
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE: return Line::Keys;
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_MOTION_NOTIFY:
    case GDK_ENTER_NOTIFY:
    case GDK_LEAVE_NOTIFY:
    case GDK_TOUCH_BEGIN:
    case GDK_TOUCH_UPDATE:
    case GDK_TOUCH_END:
    case GDK_TOUCH_CANCEL: return Line::Mouse;
    case GDK_SCROLL:
    case GDK_TOUCHPAD_SWIPE:
    case GDK_TOUCHPAD_PINCH: return Line::Wheel;
    default: return std::nullopt;
  }
}

// The page sees each of these as a mousedown or mouseup. WebKit leaves out GDK's extra events for
// double and triple clicks, and the other buttons are not all shown to pages.
bool is_shown_button(const GdkEvent* event) {
  return (event->type == GDK_BUTTON_PRESS || event->type == GDK_BUTTON_RELEASE) &&
         event->button.button >= 1 && event->button.button <= 3;
}

}  // namespace

InputOrder::InputOrder(WebKitWebView* view) : view_(view) {
  watch_events_from_the_display();
  signals_.connect(view, "event", [this](GdkEvent* event) { return on_event(event); });
}

InputOrder::~InputOrder() { stop_patience(); }

void InputOrder::key_seen() {
  keys_.note_seen();
  progress();
}

void InputOrder::button_seen() {
  buttons_.note_seen();
  progress();
}

void InputOrder::forget_sent_input() {
  keys_.seen = keys_.sent;
  buttons_.seen = buttons_.sent;
  pass_on_what_may_go();
}

// Returning true keeps the event from WebKit, which has it later through `pass_on`.
gboolean InputOrder::on_event(GdkEvent* event) {
  if (passing_on_ || !line_of(event) || !comes_from_the_display(event)) return false;
  if (held_.empty() && may_go(event)) {
    note_sent(event);
    return false;
  }
  held_.emplace_back(gdk_event_copy(event));
  if (held_.size() == 1) restart_patience();
  return true;
}

// Within its own line WebKit keeps the order; across lines only waiting here does.
bool InputOrder::may_go(const GdkEvent* event) const {
  const Line line = *line_of(event);
  return !(line != Line::Keys && keys_.any()) && !(line != Line::Mouse && buttons_.any());
}

void InputOrder::pass_on_what_may_go() {
  while (!held_.empty() && may_go(held_.front().get())) {
    const Event event = std::move(held_.front());
    held_.pop_front();
    note_sent(event.get());
    pass_on(event.get());
  }
  if (held_.empty())
    stop_patience();
  else if (!patience_)
    restart_patience();
}

void InputOrder::pass_on(GdkEvent* event) {
  passing_on_ = true;
  gtk_widget_event(GTK_WIDGET(view_), event);
  passing_on_ = false;
}

void InputOrder::note_sent(const GdkEvent* event) {
  if (line_of(event) == Line::Keys) ++keys_.sent;
  if (is_shown_button(event)) ++buttons_.sent;
}

void InputOrder::progress() {
  restart_patience();
  pass_on_what_may_go();
}

void InputOrder::give_up_waiting() {
  patience_ = 0;
  forget_sent_input();
}

void InputOrder::restart_patience() {
  stop_patience();
  if (held_.empty()) return;
  const auto give_up = +[](gpointer self) {
    static_cast<InputOrder*>(self)->give_up_waiting();
    return G_SOURCE_REMOVE;
  };
  patience_ = g_timeout_add(kPatienceMs, give_up, this);
}

void InputOrder::stop_patience() {
  if (patience_) g_source_remove(std::exchange(patience_, 0));
}

}  // namespace mirel

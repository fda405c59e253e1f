#include "platform/linux/x11_clipboard_reader.h"

#include <X11/extensions/Xfixes.h>

namespace mirel {
namespace {

// The dictated text waits meanwhile. Listing the forms is no work for an owner, so silence soon
// means that it hangs; once it has shown life, it may take a while to encode a large picture.
constexpr auto kListPatience = 500ms;
constexpr auto kContentPatience = 3s;

std::unexpected<std::string> no_answer() {
  return failure("the program that owns the clipboard does not answer");
}

}  // namespace

ClipboardReader::ClipboardReader(XConnection x) : x_(std::move(x)) {
  int first_event = 0;
  int first_error = 0;
  if (!XFixesQueryExtension(x_.display(), &first_event, &first_error)) return;
  change_event_ = first_event + XFixesSelectionNotify;
  XFixesSelectSelectionInput(x_.display(), window_, clipboard_, XFixesSetSelectionOwnerNotifyMask);
  XSync(x_.display(), False);
}

std::vector<std::string> ClipboardReader::targets() {
  if (changes() == unanswered_at_change_) return {};
  const std::uint32_t asked_at_change = changes_;
  auto list = request(x_.atom("TARGETS"), kListPatience);
  if (!list) {
    unanswered_at_change_ = asked_at_change;
    return {};
  }

  std::vector<char*> names(list->numbers.size());
  XGetAtomNames(x_.display(), list->numbers.data(), static_cast<int>(names.size()), names.data());
  std::vector<std::string> targets;
  for (char* name : names) {
    if (!name) continue;
    targets.emplace_back(name);
    XFree(name);
  }
  return targets;
}

Result<XProperty> ClipboardReader::read(const std::string& target) {
  return request(x_.atom(target.c_str()), kContentPatience);
}

std::uint32_t ClipboardReader::changes() {
  XSync(x_.display(), False);
  await(Instant{}, [](const XEvent&) { return false; });
  return changes_;
}

// Each target has a property of its own, so that a late answer is not taken for another.
Result<XProperty> ClipboardReader::request(Atom target, Duration patience) {
  XConvertSelection(x_.display(), clipboard_, target, target, window_, CurrentTime);
  const auto reply = await(deadline_in(patience), [&](const XEvent& event) {
    return event.type == SelectionNotify && event.xselection.target == target;
  });
  if (!reply) return no_answer();

  auto content = reply->xselection.property == None ? std::nullopt : take(target);
  if (!content) return failure("the program that owns the clipboard withholds its content");
  if (content->type == x_.atom("INCR")) return receive_pieces(target);
  return std::move(*content);
}

Result<XProperty> ClipboardReader::receive_pieces(Atom property) {
  const auto is_next_piece = [&](const XEvent& event) {
    return event.type == PropertyNotify && event.xproperty.atom == property &&
           event.xproperty.state == PropertyNewValue;
  };
  XProperty whole;
  while (await(deadline_in(kContentPatience), is_next_piece)) {
    const auto piece = take(property);
    if (!piece) continue;
    if (piece->bytes.empty()) return whole;
    whole.type = piece->type;
    whole.bytes += piece->bytes;
  }
  return no_answer();
}

// The deletion is the owner's cue to go on.
std::optional<XProperty> ClipboardReader::take(Atom property) {
  auto content = x_.property(window_, property);
  XDeleteProperty(x_.display(), window_, property);
  XFlush(x_.display());
  return content;
}

std::optional<XEvent> ClipboardReader::await(Instant deadline,
                                             const std::function<bool(const XEvent&)>& wanted) {
  while (const auto event = x_.next_event(deadline)) {
    if (event->type == change_event_) ++changes_;
    if (wanted(*event)) return event;
  }
  return std::nullopt;
}

}  // namespace mirel

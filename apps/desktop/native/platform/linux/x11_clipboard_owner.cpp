#include "platform/linux/x11_clipboard_owner.h"

#include <array>

namespace mirel {
namespace {

// Below the request size that every server accepts.
constexpr std::size_t kPieceBytes = 240 * 1024;
constexpr auto kManagerPatience = 1s;

}  // namespace

ClipboardOwner::ClipboardOwner(XConnection x) : x_(std::move(x)) {}

ClipboardOwner::~ClipboardOwner() {
  std::promise<void> saved;
  const auto done = saved.get_future();
  thread_.post([this, saved = std::move(saved)]() mutable {
    saved_ = std::move(saved);
    ask_manager_to_save();
  });
  done.wait_for(kManagerPatience);
}

bool ClipboardOwner::own(const Offer& offer) {
  return thread_.call([&] { return take_ownership(offer); });
}

bool ClipboardOwner::take_ownership(const Offer& offer) {
  forms_.clear();
  for (const auto& [name, form] : offer) forms_[x_.atom(name.c_str())] = form;
  owned_since_ = server_time();
  XSetSelectionOwner(x_.display(), clipboard_, window_, owned_since_);
  return is_owner();
}

bool ClipboardOwner::is_owner() const {
  return XGetSelectionOwner(x_.display(), clipboard_) == window_;
}

// The server tells its time only as part of an event.
Time ClipboardOwner::server_time() const {
  const Atom clock = x_.atom("_MIREL_CLOCK");
  x_.set_bytes(window_, clock, XA_STRING, "");
  XEvent event;
  do {
    XWindowEvent(x_.display(), window_, PropertyChangeMask, &event);
  } while (event.xproperty.atom != clock);
  return event.xproperty.time;
}

// Without a manager the server itself refuses at once.
void ClipboardOwner::ask_manager_to_save() {
  if (!is_owner()) return saved_.reset();
  XConvertSelection(x_.display(), x_.atom("CLIPBOARD_MANAGER"), x_.atom("SAVE_TARGETS"), None,
                    window_, server_time());
}

void ClipboardOwner::on_event(const XEvent& event) {
  switch (event.type) {
    case SelectionRequest: return answer(event.xselectionrequest);
    case SelectionNotify: return saved_.reset();
    case SelectionClear:
      if (!is_owner()) forms_.clear();
      return;
    case PropertyNotify:
      if (event.xproperty.state == PropertyDelete) {
        continue_transfer({event.xproperty.window, event.xproperty.atom});
      }
      return;
    case DestroyNotify:
      std::erase_if(transfers_, [&](const auto& transfer) {
        return transfer.first.window == event.xdestroywindow.window;
      });
      return;
  }
}

void ClipboardOwner::answer(const XSelectionRequestEvent& request) {
  // Very old programs name no property.
  const Destination to{request.requestor, request.property ? request.property : request.target};
  const bool delivered =
      request.target == x_.atom("MULTIPLE") ? deliver_several(to) : deliver(request.target, to);
  XEvent reply{.xselection = {.type = SelectionNotify,
                              .requestor = request.requestor,
                              .selection = request.selection,
                              .target = request.target,
                              .property = delivered ? to.property : None,
                              .time = request.time}};
  XSendEvent(x_.display(), request.requestor, False, NoEventMask, &reply);
}

bool ClipboardOwner::deliver(Atom target, Destination to) {
  transfers_.erase(to);
  if (target == x_.atom("TARGETS")) {
    std::vector<Atom> targets{target, x_.atom("TIMESTAMP"), x_.atom("MULTIPLE")};
    for (const auto& [name, form] : forms_) targets.push_back(name);
    x_.set_numbers(to.window, to.property, XA_ATOM, targets);
    return true;
  }
  if (target == x_.atom("TIMESTAMP")) {
    x_.set_numbers(to.window, to.property, XA_INTEGER, std::array{owned_since_});
    return true;
  }
  if (!forms_.contains(target)) return false;

  const Form& form = forms_.at(target);
  if (form.bytes->size() > kPieceBytes) {
    begin_transfer(form, to);
  } else {
    x_.set_bytes(to.window, to.property, x_.atom(form.type.c_str()), *form.bytes);
  }
  return true;
}

// The property lists pairs of a target and the property to put it in.
bool ClipboardOwner::deliver_several(Destination to) {
  auto list = x_.property(to.window, to.property);
  if (!list) return false;
  auto& pairs = list->numbers;
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    if (!deliver(pairs[i], {to.window, pairs[i + 1]})) pairs[i + 1] = None;
  }
  x_.set_numbers(to.window, to.property, list->type, pairs);
  return true;
}

void ClipboardOwner::begin_transfer(const Form& form, Destination to) {
  XSelectInput(x_.display(), to.window, PropertyChangeMask | StructureNotifyMask);
  x_.set_numbers(to.window, to.property, x_.atom("INCR"), std::array{form.bytes->size()});
  transfers_[to] = {form};
}

// An empty piece tells the receiver that it has everything.
void ClipboardOwner::continue_transfer(Destination to) {
  if (!transfers_.contains(to)) return;
  auto& [form, sent] = transfers_.at(to);
  const auto piece = std::string_view(*form.bytes).substr(sent, kPieceBytes);
  x_.set_bytes(to.window, to.property, x_.atom(form.type.c_str()), piece);
  sent += piece.size();
  if (piece.empty()) transfers_.erase(to);
}

}  // namespace mirel

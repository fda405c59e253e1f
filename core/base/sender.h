#pragma once

#include <memory>

#include "core/base/async.h"

namespace mirel {

// The sending end of a mailbox, which it closes when its last copy is dropped. So the receiver is
// never left waiting, however the sender ends. One made without a mailbox drops what it is given.
template <class T>
class Sender {
 public:
  Sender() = default;
  Sender(Mailbox<T> mailbox) : end_(std::make_shared<const End>(std::move(mailbox))) {}

  explicit operator bool() const { return end_ != nullptr; }

  // Never waits. False when the message was dropped.
  bool send(T message) const { return end_ && end_->mailbox.send(std::move(message)); }

 private:
  struct End {
    explicit End(Mailbox<T> target) : mailbox(std::move(target)) {}
    ~End() { mailbox.close(); }

    Mailbox<T> mailbox;
  };

  std::shared_ptr<const End> end_;
};

}  // namespace mirel

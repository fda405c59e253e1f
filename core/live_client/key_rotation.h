#pragma once

#include <optional>

#include "core/key_pool/key_store.h"

namespace mirel {

// The way of one piece of work through the key pool: no key is offered to it twice.
class KeyRotation {
 public:
  explicit KeyRotation(const KeyStore& keys, TriedSlots tried = {})
      : keys_(keys), tried_(std::move(tried)) {}

  // When no key is left, the error is `last_error` if there is one: why the last key failed tells
  // the user more than that it was the last.
  CoreResult<SlotKey> next_key(const std::optional<CoreError>& last_error);
  // Lets a key that did nothing wrong be offered again.
  void give_back(SlotNumber slot) { tried_.erase(slot); }
  const TriedSlots& tried() const { return tried_; }

 private:
  const KeyStore& keys_;
  TriedSlots tried_;
};

}  // namespace mirel

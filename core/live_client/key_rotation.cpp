/*
 * Each call takes an untried key from the store and marks its slot as tried, so the next call
 * moves on.
 */
#include "core/live_client/key_rotation.h"

namespace mirel {

CoreResult<SlotKey> KeyRotation::next_key(const std::optional<CoreError>& last_error) {
  auto key = keys_.select_key(tried_);
  if (key) {
    tried_.insert(key->slot);
    return key;
  }
  // A `Config` error from the pool itself outranks the last key's failure.
  const bool pool_is_broken = key.error().kind == CoreError::Config;
  return std::unexpected(pool_is_broken ? key.error() : last_error.value_or(key.error()));
}

}  // namespace mirel

// What the keys are called, and how they relate to each other.
#pragma once

#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_token.h"

namespace mirel {

constexpr bool is_primary(KeyToken key) {
  return key.kind >= KeyKind::Space && key.kind <= KeyKind::Function;
}

// Letter case, white space, "-" and "_" inside a name do not matter.
std::optional<KeyToken> key_named(std::string_view name);
std::string key_display_name(KeyToken key);
// Ctrl, Alt, Shift and Super, each as "either side", left and right; then the primary keys.
bool key_order_less(KeyToken a, KeyToken b);

// A set of the keyboard's keys that never allocates.
class KeySet {
 public:
  KeySet() = default;
  // Both keys for a modifier of either side, else the key itself.
  static KeySet matching(KeyToken key);
  static KeySet modifiers();

  void insert(KeyToken key) { bits_.set(index_of(key)); }
  void erase(KeyToken key) { bits_.reset(index_of(key)); }
  bool contains(KeyToken key) const { return bits_.test(index_of(key)); }
  bool empty() const { return bits_.none(); }
  std::vector<KeyToken> keys() const;

  KeySet operator|(KeySet other) const { return KeySet(bits_ | other.bits_); }
  KeySet operator&(KeySet other) const { return KeySet(bits_ & other.bits_); }
  KeySet operator-(KeySet other) const { return KeySet(bits_ & ~other.bits_); }
  bool operator==(const KeySet&) const = default;

 private:
  using Bits = std::bitset<128>;

  explicit KeySet(Bits bits) : bits_(bits) {}
  static std::size_t index_of(KeyToken key);

  Bits bits_;
};

}  // namespace mirel

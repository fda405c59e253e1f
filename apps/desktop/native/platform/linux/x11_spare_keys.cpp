/*
 * Puts missing symbols on blank keys and blanks those keys again at the end. `symbols_` holds the
 * keys at our disposal; `find_in` rebuilds it from the real layout, `assign` hands keys out, and a
 * root window property carries the list over to a later run.
 */
#include "platform/linux/x11_spare_keys.h"

#include <algorithm>
#include <array>

namespace mirel {

SpareKeys::SpareKeys(const XConnection& x) : x_(x), record_name_(x.atom("_MIREL_SPARE_KEYS")) {
  const auto pairs = x_.numbers(x_.root(), record_name_);
  // An odd number at the end has no partner and is ignored.
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    symbols_[static_cast<KeyCode>(pairs[i])] = pairs[i + 1];
  }
}

SpareKeys::~SpareKeys() {
  // Reads the layout afresh, so that a key which has been given another symbol since is not wiped.
  find_in(Keymap(x_, XkbUseCoreKbd));
  for (const auto& [key, symbol] : symbols_) {
    if (symbol != NoSymbol) put(key, NoSymbol);
  }
  XDeleteProperty(x_.display(), x_.root(), record_name_);
}

void SpareKeys::find_in(const Keymap& keymap) {
  const auto earlier = std::exchange(symbols_, {});
  for (const KeyCode key : keymap.keys()) {
    const KeySym symbol = keymap.symbol(key);
    const bool still_ours =
        symbol != NoSymbol && earlier.contains(key) && earlier.at(key) == symbol;
    if (still_ours || keymap.is_blank(key)) symbols_[key] = symbol;
  }
}

std::map<KeySym, KeyCode> SpareKeys::assign(const std::set<KeySym>& symbols,
                                            const std::function<void()>& before_reuse) {
  std::map<KeySym, KeyCode> keys;
  std::vector<KeyCode> available;
  for (const auto& [key, symbol] : symbols_) {
    // If two keys hold the same symbol, the first keeps it and the second becomes available.
    if (!symbols.contains(symbol) || !keys.emplace(symbol, key).second) available.push_back(key);
  }
  const std::size_t missing = symbols.size() - keys.size();
  if (missing == 0) return keys;

  const auto in_use =
      std::ranges::partition(available, [&](KeyCode key) { return symbols_[key] == NoSymbol; });
  // Blank keys go first. With five available, two of them in use, three missing symbols fit
  // without reuse, and a fourth needs the callback.
  if (missing > available.size() - in_use.size()) before_reuse();
  auto next = available.begin();
  for (const KeySym symbol : symbols) {
    if (keys.contains(symbol)) continue;
    // `next` cannot run out while `symbols` is no larger than `count()`.
    keys[symbol] = *next;
    put(*next++, symbol);
  }
  record();
  return keys;
}

void SpareKeys::put(KeyCode key, KeySym symbol) {
  // With one level only, the server would make a capital letter the shifted form of a small one.
  std::array levels{symbol, symbol};
  XChangeKeyboardMapping(x_.display(), key, levels.size(), levels.data(), 1);
  symbols_[key] = symbol;
}

// The layout outlives the program, so the list of our keys is kept in the server as well.
void SpareKeys::record() const {
  // Key and symbol alternate, as the constructor reads them.
  std::vector<unsigned long> pairs;
  for (const auto& [key, symbol] : symbols_) pairs.insert(pairs.end(), {key, symbol});
  x_.set_numbers(x_.root(), record_name_, XA_CARDINAL, pairs);
}

}  // namespace mirel

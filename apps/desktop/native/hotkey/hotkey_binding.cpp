/*
 * Brings shortcut text into one canonical form: the names are looked up and checked, the keys are
 * sorted and stripped of duplicates, and the label is built from what remains. Since both
 * shortcuts take this same path, comparing their key lists is enough to tell whether they mean the
 * same keys. The first failure ends the work and is passed on as the result.
 */
#include "hotkey/hotkey_binding.h"

#include <algorithm>
#include <ranges>

#include "core/base/text.h"
#include "hotkey/keys.h"

namespace mirel {
namespace {

Result<std::vector<KeyToken>> keys_as_written(std::string_view shortcut) {
  std::vector<KeyToken> keys;
  // A stray "+" leaves an empty piece, which names no key, so "Ctrl+" fails.
  for (const auto piece : std::views::split(shortcut, '+')) {
    const std::string_view name(piece.begin(), piece.end());
    const auto key = key_named(name);
    if (!key) return failure("Unrecognized key token '{}'", name);
    keys.push_back(*key);
  }
  return keys;
}

std::string label_of(const std::vector<KeyToken>& keys) {
  std::string label;
  for (const KeyToken key : keys) {
    if (!label.empty()) label += '+';
    label += key_display_name(key);
  }
  return label;
}

}  // namespace

Result<HotkeyBinding> parse_hotkey(std::string_view shortcut) {
  if (is_blank(shortcut)) return failure("Shortcut cannot be empty");
  auto keys = keys_as_written(trim(shortcut));
  if (!keys) return std::unexpected(keys.error());
  if (std::ranges::count_if(*keys, is_primary) > 1) {
    return failure("Shortcut '{}' cannot contain more than one primary non-modifier key", shortcut);
  }
  // std::unique drops only neighbours, so the sort must come first: "Alt+Ctrl+alt" becomes Ctrl,
  // Alt, Alt and then Ctrl, Alt.
  std::ranges::sort(*keys, key_order_less);
  keys->erase(std::unique(keys->begin(), keys->end()), keys->end());
  return HotkeyBinding{*keys, label_of(*keys)};
}

Result<Hotkeys> parse_hotkeys(std::string_view push_to_talk, std::string_view hands_free) {
  auto held = parse_hotkey(push_to_talk);
  if (!held) return std::unexpected(held.error());
  auto toggled = parse_hotkey(hands_free);
  if (!toggled) return std::unexpected(toggled.error());
  if (held->keys == toggled->keys) {
    return failure("Push-to-Talk and Hands-Free hotkeys must be different");
  }
  return Hotkeys{std::move(*held), std::move(*toggled)};
}

}  // namespace mirel

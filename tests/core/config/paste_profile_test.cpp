/*
 * Checks how a target's name selects a paste profile: the list is searched in order for a pattern
 * contained in the name, ignoring case, with a built-in fallback.
 */
#include "core/config/paste_profile.h"

#include <gmock/gmock.h>

namespace mirel {
namespace {

TEST(PasteProfile, TheFirstInTheListWithAPatternInTheTargetWins) {
  AppConfig config;
  config.paste_profiles.push_back({.id = "mine", .match_patterns = {"", "ÉDIT"}});
  // "Code - Terminal" goes to terminals because that profile stands before vscode. The empty
  // pattern in "mine" must match nothing, or notepad.exe would end there.
  const std::pair<std::string_view, std::string_view> cases[]{
      {"WhatsApp.exe", "whatsapp"},
      {"POWERSHELL.EXE", "terminals"},
      {"Code - Terminal", "terminals"},
      {"codec-tool", "vscode"},
      {"Éditeur", "mine"},
      {"notepad.exe", "default"},
  };
  for (const auto& [target, id] : cases) EXPECT_EQ(resolve_paste_profile(config, target).id, id);
}

TEST(PasteProfile, AnUnknownTargetGetsTheUsersDefaultStrategy) {
  const AppConfig config{.default_paste_strategy = PasteStrategy::DirectUnicode};
  EXPECT_EQ(resolve_paste_profile(config, ""),
            (PasteProfile{"default", "Default App", {}, PasteStrategy::DirectUnicode, 40, 420}));
}

}  // namespace
}  // namespace mirel

/*
 * Checks which calls from a page to the program are let through. Grants of permissions to windows
 * are resolved against the plugin manifests into one set, and is_call_allowed then weighs a
 * command, a window label and the page's origin against that set. The first test takes the set the
 * program is built with, the next two resolve small grants of their own, and the last tries the
 * label patterns by themselves.
 */
#include "shell/permissions.h"

#include <gtest/gtest.h>

#include "shell/app_context.h"

namespace mirel {
namespace {

TEST(Permissions, OnlyTheProgramsOwnPagesMayCallAndOnlyWhatIsGranted) {
  const WindowPermissions permissions = build_app_context({})->permissions;
  // The exact number makes a grant that is added or removed show up here, even if no row below
  // names it.
  EXPECT_EQ(permissions.allowed.size(), 100u);
  EXPECT_TRUE(permissions.denied.empty());

  // Rows that must fail differ from a permitted call in one respect, such as the case of a letter,
  // a longer label or a remote origin.
  const struct {
    std::string_view command, window;
    Origin origin;
    bool allowed;
  } cases[] = {
      {"plugin:event|listen", "studio", Origin::Local, true},
      {"plugin:event|unlisten", "overlay", Origin::Local, true},
      {"plugin:window|title", "overlay", Origin::Local, true},
      {"plugin:autostart|is_enabled", "studio", Origin::Local, true},
      {"save_config", "overlay", Origin::Local, true},
      {"plugin:window|set_title", "studio", Origin::Local, false},
      {"plugin:global-shortcut|register", "studio", Origin::Local, false},
      {"plugin:core:event|listen", "studio", Origin::Local, false},
      {"plugin:event|Listen", "studio", Origin::Local, false},
      {"plugin:event|listen", "studio2", Origin::Local, false},
      {"plugin:event|listen", "studio", Origin::Remote, false},
      {"save_config", "studio", Origin::Remote, false},
  };
  for (const auto& [command, window, origin, allowed] : cases) {
    EXPECT_EQ(is_call_allowed(permissions, command, window, origin), allowed)
        << command << " from " << window;
  }
}

TEST(Permissions, ADenialWinsOverADefaultSet) {
  const auto permissions = resolve_grant(
      {{"*"}, {"core:default", "core:event:deny-emit-to", "core:window:allow-set-title"}},
      plugin_manifests());
  const auto allows = [&](std::string_view command) {
    return is_call_allowed(permissions.value(), command, "any", Origin::Local);
  };
  EXPECT_FALSE(allows("plugin:event|emit_to"));
  EXPECT_TRUE(allows("plugin:event|emit"));
  EXPECT_TRUE(allows("plugin:window|set_title"));
}

TEST(Permissions, AMistypedGrantIsAnErrorRatherThanAGap) {
  // The faults are a bracket left open, a permission without its plugin, and an underscore where
  // the names use hyphens.
  for (const Grant& grant : {Grant{{"studio["}, {"core:default"}}, Grant{{"studio"}, {"default"}},
                             Grant{{"studio"}, {"core:event:allow-emit_to"}}}) {
    EXPECT_FALSE(resolve_grant(grant, plugin_manifests())) << grant.permissions.front();
  }
}

TEST(LabelPattern, MatchesWholeLabels) {
  const struct {
    std::string_view pattern, label;
    bool matches;
  } cases[] = {
      {"studio", "Studio", false}, {"studio", "stud", false}, {"st*", "st", true},
      {"*o*o", "oxoxo", true},     {"*o", "oxoxa", false},    {"a?c", "abc", true},
      {"a?c", "ac", false},        {"w[12]", "w2", true},     {"w[12]", "w3", false},
  };
  for (const auto& [pattern, label, matches] : cases) {
    // For "*o*o" on "oxoxo" the second star has to take "xox"; stopping at the first "o" it meets
    // would leave "xo" over.
    EXPECT_EQ(LabelPattern::compile(pattern)->matches(label), matches) << pattern << " " << label;
  }
}

}  // namespace
}  // namespace mirel

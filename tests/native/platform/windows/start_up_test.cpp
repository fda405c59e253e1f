#include <future>

#include <gtest/gtest.h>

#include "platform/windows/services.h"
#include "platform/windows/win32.h"

namespace mirel {
namespace {

TEST(WindowsSingleInstance, RemembersAStartFromBeforeItListenedAndEndsWithItsHolder) {
  std::promise<void> told;
  auto first = claim_single_instance("test.claim").value();
  ASSERT_TRUE(first);
  EXPECT_FALSE(claim_single_instance("test.claim").value());

  first->listen([&] { told.set_value(); });
  EXPECT_EQ(told.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);

  first.reset();
  EXPECT_TRUE(claim_single_instance("test.claim").value());
}

TEST(WindowsLaunchAtLogin, OwnsOnlyAnEntryThatStartsThisExecutable) {
  const auto entry = make_launch_at_login({.product_name = "Test", .login_argument = "--quiet"});
  const auto leave_behind = [](const std::wstring& command) {
    RegSetKeyValueW(HKEY_CURRENT_USER, LR"(Software\Microsoft\Windows\CurrentVersion\Run)", L"Test",
                    REG_SZ, command.c_str(), (command.size() + 1) * sizeof(wchar_t));
  };

  for (const std::size_t length : {1, 1000}) {
    leave_behind(std::wstring(length, L'x'));
    EXPECT_EQ(entry->is_enabled(), false);
    EXPECT_TRUE(entry->enable());
    EXPECT_EQ(entry->is_enabled(), true);
  }
  EXPECT_TRUE(entry->disable());
  EXPECT_TRUE(entry->disable());
  EXPECT_EQ(entry->is_enabled(), false);
}

// Without it Windows would report scaled coordinates, and blur both windows.
TEST(WindowsManifest, MakesTheProgramFollowEachMonitorsScale) {
  EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()),
            DPI_AWARENESS_PER_MONITOR_AWARE);
}

}  // namespace
}  // namespace mirel

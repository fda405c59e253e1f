/*
 * Checks how the window in front is turned into a TargetApp: which executable and title it gets,
 * how its label is put together, and when there is none. Windows are opened in a fake foreground,
 * the newest being the one in front. Store applications get a test of their own, because their
 * visible frame belongs to a host process and the application has to be found among the frame's
 * children.
 */
#include "injector/target_app.h"

#include <gmock/gmock.h>

#include "tests/support/desktop/fake_foreground.h"

namespace mirel {
namespace {

TEST(TargetApp, IsLabelledWithWhatCanBeRead) {
  FakeForeground foreground;
  EXPECT_EQ(detect_target_app(foreground), std::nullopt);

  // A blank part is left out together with the dash, but a title that is used keeps its outer
  // spaces.
  const struct {
    FakeApp app;
    std::string label;
  } cases[] = {
      {{" Notes ", "editor.exe"}, "editor.exe —  Notes "},
      {{" ", "editor.exe"}, "editor.exe"},
      {{" Notes ", ""}, " Notes "},
  };
  for (const auto& [app, label] : cases) {
    foreground.open(app);
    EXPECT_EQ(detect_target_app(foreground).value().label, label);
  }

  // A no-break space counts as blank too, so nothing is left to make a label from.
  foreground.open({"\u00a0", ""});
  EXPECT_EQ(detect_target_app(foreground), std::nullopt);
}

TEST(TargetApp, IsTheStoreApplicationInsideItsFrame) {
  constexpr std::uint32_t kHost = 7;
  const std::string core_class = "Windows.UI.Core.CoreWindow";
  FakeForeground foreground;
  const WindowId own = foreground.open(
      {.exe_name = "ApplicationFrameHost.exe", .class_name = core_class, .process_id = kHost});
  const WindowId orphan = foreground.open({.class_name = core_class, .process_id = 0});
  const WindowId helper = foreground.open({.exe_name = "helper.exe"});
  const WindowId core = foreground.open({.exe_name = "mail.exe", .class_name = core_class});
  const WindowId unreadable = foreground.open({.class_name = core_class});

  // Children of the frame's own process 7 or of process 0 are passed over. Among the rest a
  // CoreWindow beats an earlier helper, and a helper serves when there is none. In the last case
  // the CoreWindow is chosen but its executable cannot be read, so the answer is the frame, not
  // the helper.
  const struct {
    std::vector<WindowId> children;
    std::string exe_name;
    std::optional<WindowId> app_window;
  } cases[] = {
      {{own, helper, core}, "mail.exe", core},
      {{own, orphan, helper}, "helper.exe", helper},
      {{own}, "ApplicationFrameHost.exe"},
      {{helper, unreadable}, "ApplicationFrameHost.exe"},
  };
  for (const auto& [children, exe_name, app_window] : cases) {
    const WindowId frame =
        foreground.open({.title = "Inbox", .children = children, .process_id = kHost});
    EXPECT_EQ(detect_target_app(foreground),
              (TargetApp{frame, app_window.value_or(frame), exe_name, "C:\\Apps\\" + exe_name,
                         "Inbox", exe_name + " — Inbox"}));
  }

  // Children are searched just for the frame host; another executable keeps its own name even with
  // a CoreWindow inside.
  foreground.open({.exe_name = "browser.exe", .children = {core}});
  EXPECT_EQ(detect_target_app(foreground).value().exe_name, "browser.exe");
}

}  // namespace
}  // namespace mirel

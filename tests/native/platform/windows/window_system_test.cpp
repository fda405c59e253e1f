#include "platform/windows/page.h"
#include "platform/windows/page_recovery.h"
#include "platform/windows/services.h"
#include "platform/windows/window_shape.h"

#include <shellapi.h>

#include <thread>

#include <gmock/gmock.h>

namespace mirel {
namespace {

// What the pages of a test were told, and whether there is a browser to open them.
struct Browser {
  bool installed = true;
  int pages_opened = 0;
  const PageHost* host = nullptr;
  RECT area{};
  bool shown = false;
  std::vector<std::wstring> messages;
} browser;

class RecordingPage final : public Page {
 public:
  void fit(const RECT& client_area, bool shown) override {
    browser.area = client_area;
    browser.shown = shown;
  }
  void take_focus() override {}
  void post_message(const std::wstring& message) override { browser.messages.push_back(message); }
};

const WindowDefinition kFramed{
    .title = "Framed", .size = {800, 600}, .min_size = LogicalSize{640, 520}, .center = true};

// Runs what waits for the main thread, as the loop would.
void pump() {
  for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) {
    if (message.message == WM_QUIT) return PostQuitMessage(0);
    DispatchMessageW(&message);
  }
}

class Windows : public testing::Test {
 protected:
  Windows() { browser = {}; }

  std::unique_ptr<Window> open_window(const WindowDefinition& definition = kFramed) {
    return system->create_window(definition, {}, [this] { ++close_requests; }).value();
  }

  std::unique_ptr<WindowSystem> system = open_window_system({}).value();
  int close_requests = 0;
};

TEST(WindowShape, ScalesWithTheMonitorAndStaysInsideItsWorkArea) {
  WindowDefinition bare{.size = {1120, 760}, .center = true, .decorations = false};
  const Rect work_area{-1920, 40, 1920, 1040};
  EXPECT_EQ(shape_of(bare, {.work_area = work_area}).bounds, (Rect{-1520, 180, 1120, 760}));
  EXPECT_EQ(shape_of(bare, {.work_area = work_area, .scale_factor = 1.5}).bounds,
            (Rect{-1800, 40, 1680, 1040}));
}

TEST_F(Windows, APageFillsItsWindowWhichKeepsItsLeastSizeAndOnlyAsksToClose) {
  const auto window = open_window();
  const HWND handle = browser.host->window;
  EXPECT_EQ(std::pair(browser.area.right, browser.area.bottom), std::pair(800L, 600L));
  EXPECT_NE(GetClassLongPtrW(handle, GCLP_HICON), 0u);

  SetWindowPos(handle, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(std::pair(browser.area.right, browser.area.bottom), std::pair(640L, 520L));

  SendMessageW(handle, WM_CLOSE, 0, 0);
  EXPECT_EQ(close_requests, 1);
  EXPECT_TRUE(window->is_visible());
}

TEST_F(Windows, AHiddenPageSleepsUnlessItsWindowIsTransparent) {
  for (const bool transparent : {false, true}) {
    const auto window = open_window({.size = {280, 68}, .transparent = transparent});
    EXPECT_TRUE(browser.shown);
    window->hide();
    pump();
    EXPECT_FALSE(window->is_visible());
    EXPECT_EQ(browser.shown, transparent);
  }
}

TEST_F(Windows, MessagesArriveInOrderEvenWhenMoreWaitThanAMessageQueueHolds) {
  const auto window = open_window();
  std::vector<std::wstring> sent;
  std::jthread([&] {
    for (int number = 0; number < 12'000; ++number) {
      window->web_view().post_message(std::to_string(number));
      sent.push_back(std::to_wstring(number));
    }
  }).join();
  EXPECT_THAT(browser.messages, testing::IsEmpty());
  pump();
  EXPECT_EQ(browser.messages, sent);
}

TEST_F(Windows, NoneIsLeftWithoutABrowser) {
  browser.installed = false;
  EXPECT_EQ(system->create_window(kFramed, {}, {}).error(), "no browser");
  EXPECT_EQ(FindWindowW(nullptr, L"Framed"), nullptr);
}

TEST_F(Windows, ACrashedPageIsOpenedAgainButOneThatKeepsCrashingEndsTheProgramAsQuitDoes) {
  const auto window = open_window();
  browser.host->on_crash();
  browser.host->on_crash();  // the browser and the page's own process each report it
  pump();
  EXPECT_EQ(browser.pages_opened, 2);
  for (int crash = 2; crash <= PageRecovery::kMostRestarts; ++crash) {
    browser.host->on_crash();
    pump();
  }
  EXPECT_EQ(browser.pages_opened, 1 + PageRecovery::kMostRestarts);

  browser.host->on_crash();
  pump();
  int quit_requests = 0;
  EXPECT_EQ(system->run([&] {
    ++quit_requests;
    system->exit();
  }),
            failure("the web view keeps failing"));
  EXPECT_EQ(quit_requests, 1);
  EXPECT_FALSE(window->is_visible());
}

TEST_F(Windows, APageThatIsOnlySlowToAnswerIsKept) {
  const auto window = open_window();
  for (int report = 0; report < 3; ++report) {
    browser.host->on_unanswered();
    pump();
  }
  browser.host->on_answered();
  browser.host->on_unanswered();
  pump();
  EXPECT_EQ(browser.pages_opened, 1);
}

TEST_F(Windows, SigningOutAsksToQuit) {
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM) -> BOOL { return PostMessageW(window, WM_ENDSESSION, TRUE, 0); }, 0);
  EXPECT_TRUE(system->run([&] { system->exit(); }));
}

TEST_F(Windows, TheTrayIconReturnsWithTheTaskbarAndLeavesWithTheLoop) {
  const RgbaImage picture{16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 255)};
  const auto icon = system->create_tray_icon({.id = "tray", .appearance = {picture}}).value();
  NOTIFYICONDATAW identity{.cbSize = sizeof identity, .hWnd = FindWindowW(nullptr, L"tray")};
  const auto is_shown = [&] { return Shell_NotifyIconW(NIM_MODIFY, &identity); };
  pump();
  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &identity));
  ASSERT_FALSE(is_shown());

  SendMessageW(identity.hWnd, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  EXPECT_TRUE(is_shown());

  system->exit();
  EXPECT_TRUE(system->run([] {}));
  EXPECT_FALSE(is_shown());
}

}  // namespace

Result<std::unique_ptr<Page>> open_page(const PageHost& host) {
  if (!browser.installed) return failure("no browser");
  browser.host = &host;
  ++browser.pages_opened;
  return std::make_unique<RecordingPage>();
}

}  // namespace mirel

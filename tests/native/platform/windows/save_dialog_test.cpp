#include "platform/windows/save_dialog.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include <dlgs.h>

#include <gtest/gtest.h>

#include "platform/windows/native_window.h"
#include "tests/support/temp_dir.h"

namespace mirel {
namespace {

using namespace std::chrono_literals;
using Answer = Result<std::optional<fs::path>>;

constexpr auto kDialogWait = 30s;

std::string chosen(const fs::path& path) { return "chose " + path_to_utf8(path); }
constexpr std::string_view kCancelled = "cancelled";

// The dialog boxes that a thread shows, owned by `owner`, the newest first.
std::vector<HWND> boxes_of(DWORD thread, HWND owner = nullptr) {
  struct Search {
    HWND owner;
    std::vector<HWND> found;
  } search{owner};
  EnumThreadWindows(
      thread,
      [](HWND window, LPARAM context) -> BOOL {
        auto& wanted = *reinterpret_cast<Search*>(context);
        wchar_t class_name[16]{};
        GetClassNameW(window, class_name, std::size(class_name));
        if (std::wstring_view(class_name) == L"#32770" && IsWindowVisible(window) &&
            GetWindow(window, GW_OWNER) == wanted.owner) {
          wanted.found.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The dialog runs on a thread of its own, as it would on the program's main thread, while the test
// plays the user.
class SaveDialog {
 public:
  explicit SaveDialog(fs::path suggested)
      : answer_(std::async(std::launch::async,
                           [this, suggested = std::move(suggested)] {
                             const ComApartment apartment(ComApartment::SingleThreaded);
                             thread_.set_value(GetCurrentThreadId());
                             return ask_where_to_save(nullptr, suggested);
                           })),
        thread_id_(thread_.get_future().get()) {}

  // A test that failed half-way leaves a dialog open, which would keep its thread.
  ~SaveDialog() {
    if (answer_.valid()) PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
  }

  // The newest dialog box of the thread owned by `owner`, other than one that is closing: the Save
  // dialog itself, or a question of ours, for none.
  HWND wait_for_box(HWND owner = nullptr, HWND closing = nullptr) const {
    const auto deadline = std::chrono::steady_clock::now() + kDialogWait;
    while (std::chrono::steady_clock::now() < deadline) {
      for (const HWND found : boxes_of(thread_id_, owner)) {
        if (found != closing) return found;
      }
      std::this_thread::sleep_for(50ms);
    }
    ADD_FAILURE() << "No dialog box appeared within " << kDialogWait.count() << " s";
    return nullptr;
  }

  // What the user's answers came to, as a text that a failed test shows.
  std::string outcome() {
    if (answer_.wait_for(kDialogWait) != std::future_status::ready) {
      return fmt::format("the dialog did not close within {} s", kDialogWait.count());
    }
    const Answer answer = answer_.get();
    if (!answer) return "failed: " + answer.error();
    return *answer ? chosen(**answer) : std::string(kCancelled);
  }

 private:
  std::promise<DWORD> thread_;
  std::future<Answer> answer_;
  DWORD thread_id_;
};

void press(HWND box, int button) { PostMessageW(box, WM_COMMAND, button, 0); }

// Into the box of the file name, which the dialog reads when it is confirmed.
void type_name(HWND save, const wchar_t* name) {
  const HWND box = GetDlgItem(save, cmb13);
  const HWND field = FindWindowExW(box, nullptr, L"Edit", nullptr);
  SetWindowTextW(field ? field : box, name);
}

TEST(SaveDialog, OffersTheSuggestedNameInTheSuggestedFolder) {
  const TempDir folder;
  SaveDialog dialog(folder / "mirel-config-2026-12-29.json");
  press(dialog.wait_for_box(), IDOK);
  EXPECT_EQ(dialog.outcome(), chosen(folder / "mirel-config-2026-12-29.json"));
}

TEST(SaveDialog, GivesANameTypedWithoutAnEndingThatOfTheSuggestion) {
  const TempDir folder;
  SaveDialog dialog(folder / "settings.json");
  const HWND save = dialog.wait_for_box();
  type_name(save, L"backup");
  press(save, IDOK);
  EXPECT_EQ(dialog.outcome(), chosen(folder / "backup.json"));
}

TEST(SaveDialog, AnswersNothingWhenCancelled) {
  const TempDir folder;
  SaveDialog dialog(folder / "settings.json");
  press(dialog.wait_for_box(), IDCANCEL);
  EXPECT_EQ(dialog.outcome(), kCancelled);
}

// No leaves the user in the Save dialog, to choose another name or to cancel.
TEST(SaveDialog, AsksBeforeAFileIsReplacedAlsoWhenItsEndingWasNotTyped) {
  for (const wchar_t* typed : {L"settings.json", L"settings"}) {
    for (const int reply : {IDYES, IDNO}) {
      const TempDir folder;
      const fs::path existing = folder.write("settings.json", "{}");
      SaveDialog dialog(folder / "suggested.json");
      const HWND save = dialog.wait_for_box();
      type_name(save, typed);
      press(save, IDOK);
      const bool ending_typed = std::wstring_view(typed).ends_with(L".json");
      const HWND question = dialog.wait_for_box(ending_typed ? save : nullptr, save);
      press(question, reply);
      if (reply == IDNO) press(dialog.wait_for_box(nullptr, question), IDCANCEL);
      EXPECT_EQ(dialog.outcome(), reply == IDYES ? chosen(existing) : std::string(kCancelled))
          << fmt::format("typed {}, answered {}", path_to_utf8(typed),
                         reply == IDYES ? "Yes" : "No");
    }
  }
}

TEST(SaveDialog, OpensOnlyOnceTheOneBeforeItHasClosed) {
  const TempDir folder;
  std::atomic<int> heard = 0;
  std::atomic<int> answered = 0;
  std::atomic<int> open_now = 0;
  std::atomic<int> most_open = 0;
  std::promise<HWND> inbox_made;
  std::jthread main_thread([&] {
    const ComApartment apartment(ComApartment::SingleThreaded);
    NativeWindow inbox;
    const auto on_message = [&](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (message != WM_APP) return std::nullopt;
      ++heard;
      ask_in_turn([&] {
        most_open = std::max(most_open.load(), ++open_now);
        (void)ask_where_to_save(nullptr, folder / "settings.json");
        --open_now;
        ++answered;
      });
      return 0;
    };
    inbox.create({}, on_message).value();
    inbox_made.set_value(inbox.handle());
    for (MSG message; answered < 2 && GetMessageW(&message, nullptr, 0, 0) > 0;) {
      DispatchMessageW(&message);
    }
  });
  const HWND inbox = inbox_made.get_future().get();
  const DWORD thread = GetWindowThreadProcessId(inbox, nullptr);

  // As a double click on Export asks for two downloads; both are heard while the first is open.
  PostMessageW(inbox, WM_APP, 0, 0);
  PostMessageW(inbox, WM_APP, 0, 0);
  const auto deadline = std::chrono::steady_clock::now() + kDialogWait;
  while (answered < 2 && std::chrono::steady_clock::now() < deadline) {
    const std::vector<HWND> open = boxes_of(thread);
    if (heard == 2 && !open.empty()) press(open.front(), IDCANCEL);
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(answered, 2);
  EXPECT_EQ(most_open, 1) << "Save dialogs open at once";
}

}  // namespace
}  // namespace mirel

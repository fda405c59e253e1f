#include "platform/windows/save_dialog.h"

#include <future>
#include <thread>

#include <dlgs.h>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace mirel {
namespace {

using namespace std::chrono_literals;
using Answer = Result<std::optional<fs::path>>;

constexpr auto kDialogWait = 30s;

std::string chosen(const fs::path& path) { return "chose " + path_to_utf8(path); }
constexpr std::string_view kCancelled = "cancelled";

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

  // The newest dialog box of the thread, owned by `owner`: the Save dialog itself for none.
  HWND wait_for_box(HWND owner = nullptr) const {
    const auto deadline = std::chrono::steady_clock::now() + kDialogWait;
    while (std::chrono::steady_clock::now() < deadline) {
      if (const HWND found = find_box(owner)) return found;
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
  struct Search {
    HWND owner;
    HWND found = nullptr;
  };

  HWND find_box(HWND owner) const {
    Search search{owner};
    EnumThreadWindows(
        thread_id_,
        [](HWND window, LPARAM context) -> BOOL {
          auto& wanted = *reinterpret_cast<Search*>(context);
          wchar_t class_name[16]{};
          GetClassNameW(window, class_name, std::size(class_name));
          if (std::wstring_view(class_name) != L"#32770" || !IsWindowVisible(window) ||
              GetWindow(window, GW_OWNER) != wanted.owner) {
            return TRUE;
          }
          wanted.found = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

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

TEST(SaveDialog, AsksBeforeAFileIsReplaced) {
  const TempDir folder;
  const fs::path existing = folder.write("settings.json", "{}");
  SaveDialog dialog(existing);
  const HWND save = dialog.wait_for_box();
  press(save, IDOK);
  press(dialog.wait_for_box(save), IDYES);
  EXPECT_EQ(dialog.outcome(), chosen(existing));
  EXPECT_EQ(folder.read("settings.json"), "{}");
}

}  // namespace
}  // namespace mirel

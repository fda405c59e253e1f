// The system's dialogs around saving a file. For a thread in a single-threaded COM apartment; each
// call blocks in a modal dialog owned by `owner` until the user has answered it.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/base/result.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/win32.h"

namespace mirel {

// Asks where a file goes, starting in the folder of `suggested` with its name filled in, and asks
// again before an existing file is replaced. A name given without an ending gets the suggestion's.
// Nothing when the user cancels.
Result<std::optional<std::filesystem::path>> ask_where_to_save(
    HWND owner, const std::filesystem::path& suggested);

// Tells the user that a file they chose to save is not there, and why.
void report_save_failure(HWND owner, std::string_view reason);

// Runs `ask`, which opens one of the dialogs above, once no dialog of an earlier call is open: at
// once, or as soon as the last one before it has closed. The main thread goes on running its jobs
// while a dialog is open, and a second dialog over the first would leave the user two questions at
// once. For the main thread.
void ask_in_turn(EventLoop::Job ask);

}  // namespace mirel

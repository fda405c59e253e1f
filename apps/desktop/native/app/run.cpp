#include "app/run.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <thread>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/app.h"
#include "core/config/config_file.h"
#include "core/net/network.h"
#include "shell/page_set.h"

namespace mirel {
namespace {

constexpr int kStartUpFailureCode = 101;
constexpr char kAutostartArgument[] = "--autostart";
constexpr Duration kLongestWindDown = 2s;

std::unexpected<std::string> shell_failure(std::string_view error) {
  return failure("error while running Vendaro desktop application: {}", error);
}

Result<StoredState> load_state(UtcTime now) {
  const auto data_dir = resolve_data_dir();
  auto stored = data_dir ? load_stored_state(*data_dir, now)
                         : failure_from("Failed to find the data directory", data_dir);
  if (!stored) return failure("Failed to initialize Vendaro state: {}", stored.error());
  return stored;
}

// Winding down lets a write in progress end, but a stuck driver or name lookup must not keep a
// program alive that the user has quit. Every file is whole at any moment, so leaving is safe.
void limit_wind_down() {
  std::thread([] {
    std::this_thread::sleep_for(kLongestWindDown);
    std::_Exit(EXIT_SUCCESS);
  }).detach();
}

Result<> run_program(bool autostart, std::string_view service_host) {
  const auto runtime = start_runtime();
  // Before any file is touched: the files may belong to a copy that is running.
  const auto instance = claim_single_instance(kIdentifier);
  if (!instance) return shell_failure(instance.error());
  if (!*instance) return {};

  auto stored = load_state(runtime->utc_now());
  if (!stored) return std::unexpected(stored.error());
  auto context = build_context_on_thread(embedded_page_set());
  if (!context) return std::unexpected(context.error());

  auto desktop = open_desktop({.product_name = std::string(kProductName),
                               .identifier = std::string(kIdentifier),
                               .login_argument = kAutostartArgument,
                               .data_dir = stored->paths.data_dir});
  if (!desktop) return shell_failure(desktop.error());
  const auto shell = Shell::create(std::move(*context), *desktop->window_system);
  if (!shell) return shell_failure(shell.error());

  // Not sooner: it reads the environment in the background, which opening the desktop may change.
  const auto network = make_system_network(*runtime);
  App app(*runtime, *network, std::string(service_host), *desktop, **shell, std::move(*stored));
  app.setup_app(autostart);
  // By way of the runtime, which drops the job should the program be ending by then.
  (*instance)->listen(
      [&runtime = *runtime, &app] { runtime.post([&app] { app.show_studio_window(); }); });
  if (const auto ran = desktop->window_system->run([&] { app.quit(); }); !ran) {
    return shell_failure(ran.error());
  }
  limit_wind_down();
  return {};
}

}  // namespace

int run(int argc, char** argv, std::string_view service_host) {
#if defined(__GLIBC__)
  // The C library gives a thread that finds the allocator busy an arena of its own, up to eight a
  // core, and each arena keeps what was freed into it. Dozens of them grew by 3 MB between the 20th
  // dictation and the 200th; the program's few busy threads need no more than two.
  mallopt(M_ARENA_MAX, 2);
  // Each large block freed raises the size from which the C library takes blocks straight from the
  // system to that block's, so later ones come from the heap. The vault's list, written and sent
  // with each recording, is a little longer each time and never fits where the last one was, so the
  // heap grew by more than the entry. With the size fixed, such a block goes back when freed.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  const bool autostart = std::ranges::any_of(std::span(argv, argc), [](std::string_view argument) {
    return argument == kAutostartArgument;
  });
  const auto ran = run_program(autostart, service_host);
  if (ran) return EXIT_SUCCESS;
  report_fatal_error(kProductName, ran.error());
  return kStartUpFailureCode;
}

}  // namespace mirel

#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include "core/base/result.h"
#include "core/config/app_config.h"
#include "platform/screen.h"
#include "platform/window.h"

namespace mirel {

// The window in which the pill is drawn. It is larger than the pill, so it lets the mouse through
// except while the cursor is over the pill; a thread watches for that as long as it is shown, the
// more closely the nearer the cursor is, and sleeps while it is hidden or the cursor rests.
// Callable from any thread; no call waits for the windows' thread.
class Overlay {
 public:
  // `window` must be hidden, and both must outlive the overlay.
  Overlay(Window& window, Screen& screen);
  ~Overlay();

  void show_overlay(PillPosition position);
  void hide_overlay();
  // Moves it to the monitor that the cursor is on, without showing or hiding it.
  void position_overlay(PillPosition position);
  // Where the page has drawn the pill.
  void store_overlay_hit_rect(const LogicalRect& pill);
  // Lets the window draw the idle pill's glint, so that the page can rest, or stop it. False where
  // the window cannot, and the page has to.
  Result<bool> show_overlay_glint(const std::optional<Glint>& glint);

 private:
  void overlay_hittest_loop();
  void set_interactive(bool interactive);
  // Under `mutex_`, after a change that the hit test must see at once.
  void wake_hit_test();

  Window& window_;
  Screen& screen_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool shown_ = false;
  // The thread ends on this flag, not on a std::stop_token: removing a stop callback while it runs
  // waits on an atomic, and MinGW's libstdc++ 12 can miss that wake-up, so the join never returns.
  bool closing_ = false;
  bool interactive_ = false;
  std::uint64_t pill_reports_ = 0;
  std::optional<LogicalRect> pill_;
  std::thread hit_test_thread_;
};

}  // namespace mirel

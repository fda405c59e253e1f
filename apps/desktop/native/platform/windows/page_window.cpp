#include "platform/windows/page_window.h"

#include <dwmapi.h>

#include "core/base/time.h"
#include "platform/windows/page_recovery.h"
#include "platform/windows/screen.h"
#include "platform/windows/window_shape.h"

namespace mirel {
namespace {

constexpr LONG_PTR kClickThroughStyles = WS_EX_TRANSPARENT | WS_EX_LAYERED;
constexpr BYTE kOpaque = 255;

// Blurring an empty region blurs nothing, but makes the desktop honour the window's alpha channel.
void blend_with_desktop(HWND window) {
  const Owned<HRGN, DeleteObject> nothing(CreateRectRgn(0, 0, -1, -1));
  const DWM_BLURBEHIND blur{
      .dwFlags = DWM_BB_ENABLE | DWM_BB_BLURREGION, .fEnable = TRUE, .hRgnBlur = nothing.get()};
  DwmEnableBlurBehindWindow(window, &blur);
}

void write_click_through(HWND window, bool click_through) {
  const LONG_PTR before = GetWindowLongPtrW(window, GWL_EXSTYLE);
  const LONG_PTR after =
      click_through ? before | kClickThroughStyles : before & ~kClickThroughStyles;
  if (after == before) return;
  SetWindowLongPtrW(window, GWL_EXSTYLE, after);
  // A layered window is not drawn until it has been told how.
  if (click_through) SetLayeredWindowAttributes(window, 0, kOpaque, LWA_ALPHA);
}

class PageWindow final : public Window, WebView, EventLoop::Resident {
 public:
  PageWindow(std::shared_ptr<EventLoop> event_loop, PageHost host,
             std::function<void()> on_close_request)
      : Resident(std::move(event_loop)),
        host_(std::move(host)),
        on_close_request_(std::move(on_close_request)) {
    host_.on_ready = [this] { on_page_ready(); };
    host_.on_crash = [this] { recover(&PageRecovery::crashed); };
    host_.on_unanswered = [this] { recover(&PageRecovery::unanswered); };
    host_.on_answered = [this] { recovery_.answered(); };
    host_.on_failure = [this](std::string text) { loop().fail(std::move(text)); };
    host_.run_later = [this](EventLoop::Job job) { post(std::move(job)); };
  }

  ~PageWindow() override { leave_screen(); }

  Result<> open() {
    const auto monitor = describe_primary_monitor();
    if (!monitor) return failure("there is no display");
    const auto created = window_.create(shape_of(host_.definition, *monitor),
                                        std::bind_front(&PageWindow::on_message, this));
    if (!created) return created;
    host_.window = handle();
    if (host_.definition.transparent) blend_with_desktop(handle());
    if (const auto started = start_page(); !started) return started;
    if (host_.definition.visible) ShowWindow(handle(), SW_SHOW);
    return {};
  }

  WebView& web_view() override { return *this; }

  void post_message(std::string message) override {
    post([this, message = std::move(message)] {
      if (page_) page_->post_message(to_wide(message));
    });
  }

  void bring_forward() override {
    post([this] {
      ShowWindow(handle(), IsIconic(handle()) ? SW_RESTORE : SW_SHOW);
      SetForegroundWindow(handle());
    });
  }

  void show_without_focus() override {
    post([this] {
      ShowWindow(handle(), SW_SHOWNOACTIVATE);
      SetWindowPos(handle(), HWND_TOPMOST, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    });
  }

  void hide() override {
    post([this] { ShowWindow(handle(), SW_HIDE); });
  }

  void move_to(Point position) override {
    post([this, position] {
      SetWindowPos(handle(), nullptr, position.x, position.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    });
  }

  void set_click_through(bool click_through) override {
    post([this, click_through] { write_click_through(handle(), click_through); });
  }

  // Windows always blends.
  void set_drawn_area(const LogicalRect&) override {}
  // Drawing over the web view would take a window of its own above it; the page draws its glint.
  bool show_glint(std::optional<Glint>) override { return false; }

  bool is_visible() override { return IsWindowVisible(handle()); }

  std::optional<Rect> bounds() override {
    RECT edges;
    return GetWindowRect(handle(), &edges) ? std::optional(to_rect(edges)) : std::nullopt;
  }

  std::optional<Monitor> current_monitor() override {
    return describe_monitor(MonitorFromWindow(handle(), MONITOR_DEFAULTTONEAREST));
  }

  double scale_factor() override { return scale_factor_at(GetDpiForWindow(handle())); }

 private:
  HWND handle() const { return window_.handle(); }

  void leave_screen() override {
    page_.reset();
    window_.destroy();
  }

  Result<> start_page() {
    page_.reset();
    auto page = open_page(host_);
    if (!page) return std::unexpected(page.error());
    page_ = std::move(*page);
    return {};
  }

  void on_page_ready() {
    fit_page();
    if (page_ && GetFocus() == handle()) page_->take_focus();
  }

  // The browser and the page's own process may each report one failure.
  void recover(PageRecovery::Step (PageRecovery::*noticed)(Instant now)) {
    if (std::exchange(restart_pending_, true)) return;
    post([this, noticed] {
      restart_pending_ = false;
      switch ((recovery_.*noticed)(std::chrono::steady_clock::now())) {
        case PageRecovery::Step::Wait: return;
        case PageRecovery::Step::GiveUp: return host_.on_failure("the web view keeps failing");
        case PageRecovery::Step::Restart:
          if (const auto started = start_page(); !started) host_.on_failure(started.error());
      }
    });
  }

  // A page that is woken shows its last frame first, which on a transparent window would flash the
  // outcome of the previous dictation. Such a page stays awake.
  void fit_page() {
    RECT client_area;
    if (!page_ || !GetClientRect(handle(), &client_area)) return;
    page_->fit(client_area, host_.definition.transparent || (is_visible() && !IsIconic(handle())));
  }

  void limit_size(MINMAXINFO& limits) {
    if (!host_.definition.min_size) return;
    const SIZE least = outer_size(host_.definition, *host_.definition.min_size, scale_factor());
    limits.ptMinTrackSize = {least.cx, least.cy};
  }

  void follow_scale(const RECT& suggested) {
    const auto [x, y, width, height] = to_rect(suggested);
    SetWindowPos(handle(), nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // GDI's black has an alpha of zero.
  void erase(HDC context) {
    RECT client_area;
    GetClientRect(handle(), &client_area);
    FillRect(context, &client_area,
             host_.definition.transparent ? static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))
                                          : GetSysColorBrush(COLOR_WINDOW));
  }

  std::optional<LRESULT> on_message(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_CLOSE: on_close_request_(); return 0;
      case WM_ERASEBKGND: erase(reinterpret_cast<HDC>(wparam)); return TRUE;
      case WM_GETMINMAXINFO: limit_size(*reinterpret_cast<MINMAXINFO*>(lparam)); return 0;
      case WM_DPICHANGED: follow_scale(*reinterpret_cast<const RECT*>(lparam)); return 0;
      case WM_WINDOWPOSCHANGED: fit_page(); break;
      case WM_SETFOCUS:
        if (page_) page_->take_focus();
        break;
      case WM_MOUSEACTIVATE:
        if (!host_.definition.focusable) return MA_NOACTIVATE;
        break;
    }
    return std::nullopt;
  }

  PageHost host_;
  const std::function<void()> on_close_request_;
  NativeWindow window_;
  std::unique_ptr<Page> page_;
  PageRecovery recovery_;
  bool restart_pending_ = false;
};

}  // namespace

Result<std::unique_ptr<Window>> open_page_window(std::shared_ptr<EventLoop> loop, PageHost host,
                                                 std::function<void()> on_close_request) {
  auto window =
      std::make_unique<PageWindow>(std::move(loop), std::move(host), std::move(on_close_request));
  if (const auto opened = window->open(); !opened) return std::unexpected(opened.error());
  return window;
}

}  // namespace mirel

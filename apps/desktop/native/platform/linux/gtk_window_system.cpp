/*
 * Creates the windows and the tray icon and runs the GTK main loop they live in. Quitting takes
 * two steps: a signal or a failed web view only calls the quit callback, and the loop runs on
 * until exit() is called. Then the windows are hidden and run() returns the stored outcome, a
 * success unless a web view gave up.
 */
#include "platform/linux/gtk_window_system.h"

#include <csignal>

#include "icons/artwork.h"
#include "platform/linux/gtk_toplevel.h"
#include "platform/linux/gtk_tray_icon.h"
#include "platform/linux/webkit_context.h"

namespace mirel {
namespace {

constexpr int kWindowIconSides[] = {16, 32, 48, 128};

void set_default_window_icon() {
  g_autolist(GdkPixbuf) sizes = nullptr;
  for (const int side : kWindowIconSides) {
    // The list takes over each reference and drops them all at the end of the function; GTK keeps
    // references of its own.
    sizes = g_list_append(sizes, to_pixbuf(draw_mark(side)).release());
  }
  gtk_window_set_default_icon_list(sizes);
}

// The tray icon is among them: it is a window that the tray embeds.
void hide_all_windows() {
  // Frees the list alone, since the widgets in it are not ours to release.
  g_autoptr(GList) windows = gtk_window_list_toplevels();
  for (const GList* window = windows; window; window = window->next) {
    gtk_widget_hide(GTK_WIDGET(window->data));
  }
  // The main loop has ended and will not send the requests any more. This sends them and waits
  // until the display has handled them, so no window lingers during the shutdown.
  gdk_display_sync(gdk_display_get_default());
}

class GtkWindowSystem final : public WindowSystem {
 public:
  GtkWindowSystem(const std::filesystem::path& web_data_folder,
                  std::shared_ptr<MonitorList> monitors, bool web_process_per_view)
      : monitors_(std::move(monitors)), web_context_(web_data_folder, !web_process_per_view) {
    set_default_window_icon();
  }

  std::string local_origin() const override { return std::string(kLocalOrigin); }

  Result<std::unique_ptr<Window>> create_window(const WindowDefinition& definition,
                                                WebViewSetup web_view,
                                                std::function<void()> on_close_request) override {
    // The callback holds a pointer to this object, which must therefore outlive the view. The
    // label is copied because the definition is only borrowed for this call.
    auto view = std::make_unique<WebKitView>(
        web_context_, std::move(web_view), [this, label = definition.label] {
          fail(failure("the web view of the window \"{}\" keeps crashing", label));
        });
    return std::make_unique<Toplevel>(definition, std::move(view), monitors_,
                                      std::move(on_close_request));
  }

  Result<std::unique_ptr<TrayIcon>> create_tray_icon(TraySetup setup) override {
    return std::make_unique<StatusIcon>(std::move(setup));
  }

  Result<> run(std::function<void()> on_quit_request) override {
    on_quit_request_ = std::move(on_quit_request);
    // A view may have failed before there was a callback to tell. That failure was only stored, so
    // the request to quit is made up for here.
    if (!outcome_) on_quit_request_();
    gtk_main();
    hide_all_windows();
    return outcome_;
  }

  // Leaves the call of gtk_main_quit to the main loop, as the quit callback may run before
  // gtk_main has started.
  void exit() override { exit_.wake(); }

 private:
  // A web view may give up while a dictation is still finishing, which Quit lets end. The first
  // failure is the one that `run` returns.
  void fail(Result<> failed) {
    // Later failures stop here, so they neither replace the first one nor ask to quit again.
    if (!outcome_) return;
    outcome_ = std::move(failed);
    // Empty until run() has stored it.
    if (on_quit_request_) on_quit_request_();
  }

  std::shared_ptr<MonitorList> monitors_;
  WebKitContext web_context_;
  std::function<void()> on_quit_request_;
  Result<> outcome_;
  MainLoopWatch exit_ = MainLoopWatch::for_wake(gtk_main_quit);
  // Takes the same path as a failed view but leaves the outcome alone, so ending by a signal still
  // counts as success.
  MainLoopWatch terminate_ = MainLoopWatch::for_signal(SIGTERM, [this] { on_quit_request_(); });
  MainLoopWatch interrupt_ = MainLoopWatch::for_signal(SIGINT, [this] { on_quit_request_(); });
};

}  // namespace

std::unique_ptr<WindowSystem> make_gtk_window_system(const std::filesystem::path& web_data_folder,
                                                     std::shared_ptr<MonitorList> monitors,
                                                     bool web_process_per_view) {
  return std::make_unique<GtkWindowSystem>(web_data_folder, std::move(monitors),
                                           web_process_per_view);
}

}  // namespace mirel

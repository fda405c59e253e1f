/*
 * Takes one download from WebKit's question of where to put it, through a native save dialog, to
 * its end or an error message. Each step is a signal that returns at once, so what ties them
 * together is kept in the object: the dialog, the notice and the finished flag. It counts as over
 * only when WebKit has finished and no notice is still open.
 */
#include "platform/linux/webkit_download.h"

namespace mirel {
namespace {

const char* downloads_folder() {
  const char* const folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  return folder && g_file_test(folder, G_FILE_TEST_IS_DIR) ? folder : g_get_home_dir();
}

}  // namespace

SaveAsDownload::SaveAsDownload(WebKitDownload* download) : download_(retain(download)) {
  signals_.connect(download, "decide-destination", [this](const char* suggested_name) -> gboolean {
    ask_for_destination(suggested_name);
    // True tells WebKit that the destination comes later, from the dialog's answer.
    return true;
  });
  signals_.connect(download, "failed", [this](GError* error) {
    // Dismissing the dialog cancels the download and so arrives here as well; that needs no
    // notice.
    if (!g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) {
      show_failure(*error);
    }
  });
  // WebKit emits this after a failure too, when the notice may still be open.
  signals_.connect(download, "finished", [this] { finished_ = true; });
}

GtkWindow* SaveAsDownload::parent_window() const {
  WebKitWebView* const view = webkit_download_get_web_view(download_.get());
  return view ? GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(view))) : nullptr;
}

void SaveAsDownload::ask_for_destination(const char* suggested_name) {
  chooser_.reset(gtk_file_chooser_native_new("Save File", parent_window(),
                                             GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr));
  GtkFileChooser* const chooser = GTK_FILE_CHOOSER(chooser_.get());
  gtk_file_chooser_set_current_folder(chooser, downloads_folder());
  gtk_file_chooser_set_current_name(chooser, suggested_name);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, true);
  signals_.connect(chooser, "response", [this](int response) { take_answer(response); });
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), true);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

void SaveAsDownload::take_answer(int response) {
  const GText path(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser_.get())));
  if (response != GTK_RESPONSE_ACCEPT || !path) return webkit_download_cancel(download_.get());
  // The dialog has already asked about replacing a file; without this WebKit would refuse an
  // existing one.
  webkit_download_set_allow_overwrite(download_.get(), true);
  webkit_download_set_destination(download_.get(), path.get());
}

void SaveAsDownload::show_failure(const GError& error) {
  notice_.reset(gtk_message_dialog_new(parent_window(), GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                       GTK_BUTTONS_CLOSE, "The file could not be saved: %s",
                                       error.message));
  signals_.connect(notice_.get(), "response", [this](int) { notice_.reset(); });
  gtk_widget_show(notice_.get());
}

}  // namespace mirel

#pragma once

#include <webkit2/webkit2.h>

#include "platform/linux/gtk_support.h"

namespace mirel {

// A file that a page hands out. The user chooses where it goes and is told when that fails, since
// the page learns neither.
class SaveAsDownload {
 public:
  explicit SaveAsDownload(WebKitDownload* download);

  bool is_over() const { return finished_ && !notice_; }

 private:
  GtkWindow* parent_window() const;
  void ask_for_destination(const char* suggested_name);
  void take_answer(int response);
  void show_failure(const GError& error);

  GRef<WebKitDownload> download_;
  GRef<GtkFileChooserNative> chooser_;
  OwnedWidget notice_;
  bool finished_ = false;
  Signals signals_;
};

}  // namespace mirel

// The font files that the system chooses for the pages' generic families, handed to the pages as
// faces of their own.
//
// WebKit looks a family of the system up anew for every size and weight of text, and each lookup
// weighs, one by one, the hundred-odd families that the system's configuration puts behind a
// generic name: about 2 ms, some twenty times over before the studio's first view is drawn. A face
// that a page was given is read once and then only scaled. So each page is given, for every weight,
// the very file that the system would choose for it, and draws the same letters.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirel {

class SystemFaces {
 public:
  // Asks the system's font configuration; callable from any thread. A generic family whose faces
  // a page could not draw as the system does (a collection, a variable font, a weight made bolder
  // by the system) is left to the system.
  static SystemFaces find();

  // For the start of each page: adds the faces to the page's fonts and has them read at once, and
  // names the generic families that the page now has in the root's `data-system-faces`.
  const std::string& page_script() const { return page_script_; }

  // The file served at `path`, a path below the local origin, when it names one of the faces.
  std::optional<std::filesystem::path> file_at(std::string_view path) const;

 private:
  std::vector<std::filesystem::path> files_;
  std::string page_script_;
};

}  // namespace mirel

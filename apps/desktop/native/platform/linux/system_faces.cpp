#include "platform/linux/system_faces.h"

#include <fmt/format.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>

#include "platform/linux/release_with.h"

namespace mirel {
namespace {

constexpr std::string_view kFacesPath = "/system-faces/";

struct Generic {
  const char* system_name;
  // The family under which a page gets the faces, a name that no font of the system has.
  std::string_view page_family;
  // Its word in the root's `data-system-faces`.
  std::string_view word;
};

constexpr std::array kGenerics{Generic{"sans-serif", "mirel-system-sans", "sans"},
                               Generic{"monospace", "mirel-system-mono", "mono"}};

// Every weight that a style sheet can name, so that no text takes the face of a weight next to
// its own where the system would have had another.
constexpr std::array kWeights{100, 200, 300, 400, 500, 600, 700, 800, 900};

// Swapped in once read; until then the same letters come from the system's lookup.
constexpr std::string_view kAddFaceScript =
    "{{const face = new FontFace('{}', 'url({}{})', {{weight: '{}', display: 'swap'}});"
    "document.fonts.add(face); face.load().catch(() => {{}});}}";

using Pattern = std::unique_ptr<FcPattern, ReleaseWith<FcPatternDestroy>>;

// The file with which the system draws a generic family at a weight, when a page given that file
// draws the same: a font of one face, with no variations and nothing that the system adds to it.
std::optional<std::filesystem::path> plain_file(const char* generic, int weight) {
  const Pattern wanted(FcPatternCreate());
  FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(generic));
  FcPatternAddInteger(wanted.get(), FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(wanted.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result;
  const Pattern match(FcFontMatch(nullptr, wanted.get(), &result));
  if (!match) return std::nullopt;

  FcChar8* file = nullptr;
  FcChar8* format = nullptr;
  int index = 0;
  FcBool variable = FcFalse;
  FcBool embolden = FcFalse;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch ||
      FcPatternGetString(match.get(), FC_FONTFORMAT, 0, &format) != FcResultMatch) {
    return std::nullopt;
  }
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
  FcPatternGetBool(match.get(), FC_VARIABLE, 0, &variable);
  FcPatternGetBool(match.get(), FC_EMBOLDEN, 0, &embolden);
  const std::string_view kind = reinterpret_cast<const char*>(format);
  // The web engine reads only these kinds of font file.
  if (kind != "TrueType" && kind != "CFF") return std::nullopt;
  if (index != 0 || variable || embolden) return std::nullopt;
  return std::filesystem::path(reinterpret_cast<const char*>(file));
}

}  // namespace

SystemFaces SystemFaces::find() {
  SystemFaces found;
  const auto served_at = [&](const std::filesystem::path& file) {
    auto known = std::ranges::find(found.files_, file);
    if (known == found.files_.end()) known = found.files_.insert(known, file);
    return known - found.files_.begin();
  };
  std::vector<std::string_view> words;
  for (const Generic& generic : kGenerics) {
    std::vector<std::filesystem::path> files;
    for (const int weight : kWeights) {
      auto file = plain_file(generic.system_name, weight);
      if (!file) break;
      files.push_back(std::move(*file));
    }
    // Without one of its weights the family would draw that weight from the nearest face, which
    // the system might not have chosen.
    if (files.size() != kWeights.size()) continue;
    for (std::size_t i = 0; i < files.size(); ++i) {
      found.page_script_ += fmt::format(kAddFaceScript, generic.page_family, kFacesPath,
                                        served_at(files[i]), kWeights[i]);
    }
    words.push_back(generic.word);
  }
  if (!words.empty()) {
    found.page_script_ +=
        fmt::format("document.documentElement.dataset.systemFaces = '{}';", fmt::join(words, " "));
  }
  return found;
}

std::optional<std::filesystem::path> SystemFaces::file_at(std::string_view path) const {
  if (!path.starts_with(kFacesPath)) return std::nullopt;
  const std::string_view number = path.substr(kFacesPath.size());
  std::size_t index = 0;
  const auto [end, error] = std::from_chars(number.begin(), number.end(), index);
  if (error != std::errc{} || end != number.end() || index >= files_.size()) return std::nullopt;
  return files_[index];
}

}  // namespace mirel

/*
 * Finds one font file for Japanese text: the browser build checks a fixed path, while other builds
 * ask fontconfig for several names in turn and take the first match that covers Japanese. Either
 * way an empty string means none was found.
 */
#include "font_locator.h"

#ifdef __EMSCRIPTEN__
#include <sys/stat.h>
#else
#include <fontconfig/fontconfig.h>
#endif

namespace pairpath::platform {

#ifdef __EMSCRIPTEN__
// The page's file system holds one font, a subset with the characters of the game's texts (see
// web/CMakeLists.txt).
std::string FindCjkFont() {
  constexpr const char* kBundled = "/fonts/pairpath.ttf";
  struct stat st;
  return stat(kBundled, &st) == 0 ? kBundled : "";
}
#else

namespace {
std::string Match(const char* pattern) {
  std::string file;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!pat)
    return file;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* found = FcFontMatch(nullptr, pat, &result);
  if (found) {
    FcChar8* path = nullptr;
    FcChar8* family = nullptr;
    FcLangSet* langs = nullptr;
    const bool hasFile = FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch;
    FcPatternGetString(found, FC_FAMILY, 0, &family);
    // FcFontMatch returns the closest font even when the named one is not installed, so the
    // result's own language set decides, not the name asked for.
    const bool japanese =
        FcPatternGetLangSet(found, FC_LANG, 0, &langs) == FcResultMatch &&
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
    // Copied here because path points into found, which is destroyed next.
    if (hasFile && japanese)
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(found);
  }
  FcPatternDestroy(pat);
  return file;
}
}  // namespace

std::string FindCjkFont() {
  if (!FcInit())
    return {};
  for (const char* p : {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP", "sans-serif:lang=ja"}) {
    std::string f = Match(p);
    if (!f.empty())
      return f;
  }
  return {};
}

#endif

}  // namespace pairpath::platform

/*
 * Finds a font file for Japanese text, with one FindCjkFont for the browser and another for the
 * desktop. On the desktop, SystemFont tries candidate patterns through Match, and only when none
 * gives a file does OwnFontFile put the embedded font into memory. An empty string stands for
 * failure at every level and sends the search on to the next choice.
 */
#include "font_locator.h"

#ifdef __EMSCRIPTEN__
#include <sys/stat.h>
#else
#include <sys/mman.h>
#include <unistd.h>

#include <fmt/format.h>
#include <fontconfig/fontconfig.h>
#include <cerrno>

#include "embedded/pp_own_font.h"
#include "engine/log.h"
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
  // FcFontMatch needs both substitutions done on the pattern first.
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
    // Fontconfig returns its nearest font even when the named one is not installed, so the result
    // must itself cover "ja"; a Latin-only substitute is turned down here.
    const bool japanese =
        FcPatternGetLangSet(found, FC_LANG, 0, &langs) == FcResultMatch &&
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
    // The path belongs to the found pattern, so it is copied before that is destroyed.
    if (hasFile && japanese)
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(found);
  }
  FcPatternDestroy(pat);
  return file;
}

// SDL_ttf opens a font by file name: the built-in subset goes to it as a file in memory, open for
// the rest of the run.
std::string OwnFontFile() {
  // Runs once; later calls get the same path, or the same empty string after a failure.
  static const std::string file = [] {
    const std::string_view bytes = pp_own_font();
    const int fd = memfd_create("pairpath-font", MFD_CLOEXEC);
    if (fd < 0)
      return std::string();
    size_t written = 0;
    while (written < bytes.size()) {
      // A write may take fewer bytes than asked, so the loop goes on from the count so far.
      const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0) {
        ::close(fd);
        return std::string();
      }
      written += static_cast<size_t>(n);
    }
    // The path works only while the descriptor stays open, so it is not closed on success.
    return fmt::format("/proc/self/fd/{}", fd);
  }();
  return file;
}

std::string SystemFont() {
  if (!FcInit())
    return {};
  for (const char* p : {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP", "sans-serif:lang=ja"}) {
    std::string f = Match(p);
    if (!f.empty())
      return f;
  }
  return {};
}
}  // namespace

std::string FindCjkFont() {
  std::string font = SystemFont();
  if (font.empty()) {
    font = OwnFontFile();
    engine::Log::Debugf("no Japanese font on the system; the game's own is used ({})", font);
  }
  return font;
}

#endif

}  // namespace pairpath::platform

/*
 * Opens libcurl at run time and fills the table of function pointers through which the rest of the
 * code calls it. Get() and Why() both go through Library(), so whichever comes first does the
 * loading, and a failure is kept for the rest of the run without another try.
 */
#include "curl_library.h"

#include <mutex>
#include <string>

#include "base/shared_library.h"

namespace pairpath::services {

namespace {

struct Opened {
  CurlLibrary library{};
  bool ready = false;
  std::string why;
};

Opened Open() {
  Opened opened;
  // Static, because the pointers bound into the table are used long after this call returns.
  static base::SharedLibrary curl(PAIRPATH_CURL_SONAME);
  CurlLibrary& l = opened.library;
  // The chain stops at the first name that fails to bind, so the error read below belongs to that
  // one and the table may be only partly filled.
  bool bound =
      curl.Bind("curl_global_init", l.global_init) &&
      curl.Bind("curl_easy_strerror", l.easy_strerror) &&
      curl.Bind("curl_easy_init", l.easy_init) && curl.Bind("curl_easy_cleanup", l.easy_cleanup) &&
      curl.Bind("curl_easy_reset", l.easy_reset) && curl.Bind("curl_easy_setopt", l.easy_setopt) &&
      curl.Bind("curl_easy_getinfo", l.easy_getinfo) &&
      curl.Bind("curl_easy_escape", l.easy_escape) && curl.Bind("curl_free", l.free) &&
      curl.Bind("curl_slist_append", l.slist_append) &&
      curl.Bind("curl_slist_free_all", l.slist_free_all) &&
      curl.Bind("curl_multi_init", l.multi_init) &&
      curl.Bind("curl_multi_cleanup", l.multi_cleanup) &&
      curl.Bind("curl_multi_add_handle", l.multi_add_handle) &&
      curl.Bind("curl_multi_remove_handle", l.multi_remove_handle) &&
      curl.Bind("curl_multi_perform", l.multi_perform) &&
      curl.Bind("curl_multi_poll", l.multi_poll) &&
      curl.Bind("curl_multi_wakeup", l.multi_wakeup) &&
      curl.Bind("curl_multi_info_read", l.multi_info_read) && curl.Bind("curl_url", l.url) &&
      curl.Bind("curl_url_cleanup", l.url_cleanup) && curl.Bind("curl_url_set", l.url_set) &&
      curl.Bind("curl_url_get", l.url_get);
  if (!bound) {
    opened.why = curl.Error();
    return opened;
  }
  if (l.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    opened.why = "libcurl could not start";
    return opened;
  }
  opened.ready = true;
  return opened;
}

// Other threads arriving during the first call wait in call_once until Open() has finished.
const Opened& Library() {
  static std::once_flag once;
  static Opened opened;
  std::call_once(once, [] { opened = Open(); });
  return opened;
}

}  // namespace

// A partly bound table is never handed out.
const CurlLibrary* CurlLibrary::Get() {
  const Opened& opened = Library();
  return opened.ready ? &opened.library : nullptr;
}

const char* CurlLibrary::Why() {
  return Library().why.c_str();
}

}  // namespace pairpath::services

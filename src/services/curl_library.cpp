#include "curl_library.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace pairpath::services {

namespace {

struct Opened {
  CurlLibrary library{};
  bool ready = false;
  std::string why;
};

template <typename Function>
bool Bind(void* handle, const char* name, Function& slot, std::string& why) {
  void* symbol = dlsym(handle, name);
  if (symbol == nullptr) {
    why = std::string("libcurl has no ") + name;
    return false;
  }
  slot = reinterpret_cast<Function>(symbol);
  return true;
}

Opened Open() {
  Opened opened;
  void* handle = dlopen(PAIRPATH_CURL_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* error = dlerror();
    opened.why =
        std::string("libcurl could not be opened: ") + (error ? error : PAIRPATH_CURL_SONAME);
    return opened;
  }
  CurlLibrary& l = opened.library;
  std::string& why = opened.why;
  bool bound = Bind(handle, "curl_global_init", l.global_init, why) &&
               Bind(handle, "curl_easy_strerror", l.easy_strerror, why) &&
               Bind(handle, "curl_easy_init", l.easy_init, why) &&
               Bind(handle, "curl_easy_cleanup", l.easy_cleanup, why) &&
               Bind(handle, "curl_easy_reset", l.easy_reset, why) &&
               Bind(handle, "curl_easy_setopt", l.easy_setopt, why) &&
               Bind(handle, "curl_easy_getinfo", l.easy_getinfo, why) &&
               Bind(handle, "curl_easy_escape", l.easy_escape, why) &&
               Bind(handle, "curl_free", l.free, why) &&
               Bind(handle, "curl_slist_append", l.slist_append, why) &&
               Bind(handle, "curl_slist_free_all", l.slist_free_all, why) &&
               Bind(handle, "curl_multi_init", l.multi_init, why) &&
               Bind(handle, "curl_multi_cleanup", l.multi_cleanup, why) &&
               Bind(handle, "curl_multi_add_handle", l.multi_add_handle, why) &&
               Bind(handle, "curl_multi_remove_handle", l.multi_remove_handle, why) &&
               Bind(handle, "curl_multi_perform", l.multi_perform, why) &&
               Bind(handle, "curl_multi_poll", l.multi_poll, why) &&
               Bind(handle, "curl_multi_wakeup", l.multi_wakeup, why) &&
               Bind(handle, "curl_multi_info_read", l.multi_info_read, why) &&
               Bind(handle, "curl_url", l.url, why) &&
               Bind(handle, "curl_url_cleanup", l.url_cleanup, why) &&
               Bind(handle, "curl_url_set", l.url_set, why) &&
               Bind(handle, "curl_url_get", l.url_get, why);
  // The library stays open for the run: its global state cannot be undone safely.
  if (!bound)
    return opened;
  if (l.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    opened.why = "libcurl could not start";
    return opened;
  }
  opened.ready = true;
  return opened;
}

const Opened& Library() {
  static std::once_flag once;
  static Opened opened;
  std::call_once(once, [] { opened = Open(); });
  return opened;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
  const Opened& opened = Library();
  return opened.ready ? &opened.library : nullptr;
}

const char* CurlLibrary::Why() {
  return Library().why.c_str();
}

}  // namespace pairpath::services

#include "web_services.h"

#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace pairpath::platform {

namespace {

// Fetches under way, by the number the page's script carries back.
std::map<int, engine::FetchDone>& PendingFetches() {
  static std::map<int, engine::FetchDone> pending;
  return pending;
}

// A fetch that stalls (a line that went dead mid-file) fails after this instead of waiting on.
constexpr int kFetchTimeoutMs = 30000;

EM_JS(void, pairpath_fetch_start, (int id, const char* name, int timeoutMs), {
  var url = UTF8ToString(name);
  var abort = typeof AbortController == 'function' ? new AbortController() : null;
  var timer = setTimeout(
      function() {
        if (abort)
          abort.abort();
      },
      timeoutMs);
  function hand(ok, bytes) {
    clearTimeout(timer);
    var at = _pairpath_fetch_buffer(bytes.length);
    HEAPU8.set(bytes, at);
    _pairpath_fetch_done(id, ok, at, bytes.length);
  }
  fetch(url, abort ? {signal : abort.signal} : {})
      .then(function(response) {
        if (!response.ok)
          throw new Error(url + ': HTTP ' + response.status);
        return response.arrayBuffer();
      })
      .then(function(buffer) { hand(1, new Uint8Array(buffer)); })
      .catch(function(e) {
        var why = abort && abort.signal.aborted ? url + ': no answer in ' + timeoutMs / 1000 + ' s'
                                                : String((e && e.message) || e);
        hand(0, new TextEncoder().encode(why));
      });
});

class BrowserServices : public engine::DeviceServices {
 public:
  engine::Reachability InternetReachability() const override {
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; })
               ? engine::Reachability::ViaLocalAreaNetwork
               : engine::Reachability::NotReachable;
  }
  bool OpenURL(std::string_view url) override {
    // A new tab; the game's page stays open.
    EM_ASM({ window.open(UTF8ToString($0, $1), '_blank', 'noopener'); }, url.data(), url.size());
    return true;
  }
  bool StoredChangesKept() const override {
    return EM_ASM_INT({ return Module['pairpathStored']() ? 1 : 0; });
  }
  void KeepStoredData() override { EM_ASM(Module['pairpathKeepStored']()); }
  // Relative to the page, so the files beside it.
  bool Fetch(std::string_view name, engine::FetchDone done) override {
    static int next = 0;
    const int id = ++next;
    PendingFetches().emplace(id, std::move(done));
    const std::string file(name);
    pairpath_fetch_start(id, file.c_str(), kFetchTimeoutMs);
    return true;
  }
};

}  // namespace

std::unique_ptr<engine::DeviceServices> MakeBrowserServices() {
  return std::make_unique<BrowserServices>();
}

}  // namespace pairpath::platform

// Called by the page's script when a fetch ends: the file's bytes, or the reason it failed.
extern "C" {

EMSCRIPTEN_KEEPALIVE char* pairpath_fetch_buffer(int size) {
  return static_cast<char*>(std::malloc(size > 0 ? static_cast<size_t>(size) : 1));
}

EMSCRIPTEN_KEEPALIVE void pairpath_fetch_done(int id, int ok, char* bytes, int size) {
  auto& pending = pairpath::platform::PendingFetches();
  pairpath::engine::FetchedFile file;
  file.ok = ok != 0;
  (file.ok ? file.body : file.error).assign(bytes, static_cast<size_t>(size));
  std::free(bytes);
  const auto it = pending.find(id);
  if (it == pending.end())
    return;
  pairpath::engine::FetchDone done = std::move(it->second);
  pending.erase(it);
  done(std::move(file));
}
}

#include "web_services.h"

#include <emscripten.h>

namespace pairpath::platform {

namespace {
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
};
}  // namespace

std::unique_ptr<engine::DeviceServices> MakeBrowserServices() {
  return std::make_unique<BrowserServices>();
}

}  // namespace pairpath::platform

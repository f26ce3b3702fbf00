/*
 * Sets the data folder variable, replacing any earlier value, and hooks the page's pairpathStore
 * to stored settings.
 */
#include "web_storage.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/settings.h"

namespace pairpath::platform {

void UseBrowserStorage() {
  // The folder web_storage.js mounts.
  setenv("PAIRPATH_DATA_DIR", "/persistent/pairpath", 1);
  engine::Settings::OnStored([] { EM_ASM(Module['pairpathStore']()); });
}

}  // namespace pairpath::platform

#pragma once

namespace pairpath::platform {

// Browser build: points the data folder at the IndexedDB-backed folder that web_storage.js
// mounts and fills before main() runs, and writes it back after each settings flush.
void UseBrowserStorage();

}  // namespace pairpath::platform

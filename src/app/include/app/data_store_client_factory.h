#pragma once

#include <memory>

#include "services/data_store_client.h"

namespace pairpath {

// The play-log backend client (Parse Server over REST) for the build settings
// (PAIRPATH_BACKEND_ENDPOINT, _APP_ID, _CLIENT_KEY), posting to the current world's main-thread
// queue; none when no endpoint is set, or when the settings cannot be used (a warning says why),
// and then every record part is dropped unsent.
std::shared_ptr<services::DataStoreClient> MakeDataStoreClient();

}  // namespace pairpath

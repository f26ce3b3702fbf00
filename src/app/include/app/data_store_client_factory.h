#pragma once

#include <memory>

#include "services/data_store_client.h"

namespace pairpath {

// The play-log backend client for the build settings (PAIRPATH_BACKEND_ENDPOINT, _APP_ID,
// _CLIENT_KEY); none when no endpoint is set, and then every record part is dropped unsent.
std::shared_ptr<services::DataStoreClient> MakeDataStoreClient();

}  // namespace pairpath

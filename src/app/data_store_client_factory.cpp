#include "app/data_store_client_factory.h"

#include "app/build_settings.h"
#include "engine/log.h"

namespace pairpath {

std::shared_ptr<services::DataStoreClient> MakeDataStoreClient() {
  if (BuildSettings::BackendEndpoint().empty())
    return nullptr;
  // The backend's REST client is not part of this build yet; the address alone reaches nothing.
  engine::Log::Debug("play log: a backend endpoint is set, but this build has no backend client");
  return nullptr;
}

}  // namespace pairpath

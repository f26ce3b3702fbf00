#include "app/data_store_client_factory.h"

#include "app/build_settings.h"
#include "engine/log.h"
#include "engine/world.h"
#include "services/parse_rest_client.h"

namespace pairpath {

std::shared_ptr<services::DataStoreClient> MakeDataStoreClient() {
  services::ParseRestClient::Config config;
  config.endpoint = BuildSettings::BackendEndpoint();
  if (config.endpoint.empty())
    return nullptr;
  config.appId = BuildSettings::BackendAppId();
  config.clientKey = BuildSettings::BackendClientKey();
  auto client = std::make_shared<services::ParseRestClient>(std::move(config),
                                                            engine::World::Current().MainThread());
  if (const auto& error = client->ConfigError()) {
    // A person set these; tell them, but never print the settings themselves.
    engine::Log::Warnf("play log: backend settings not usable, records are dropped: {}", *error);
    return nullptr;
  }
  return client;
}

}  // namespace pairpath

#include "app/data_store_client_factory.h"

#include "app/build_settings.h"
#include "engine/log.h"
#include "engine/world.h"
#ifndef __EMSCRIPTEN__
#include "services/parse_rest_client.h"
#endif

namespace pairpath {

std::shared_ptr<services::DataStoreClient> MakeDataStoreClient() {
#ifdef __EMSCRIPTEN__
  // The browser build has no HTTP client for the backend yet.
  if (!BuildSettings::BackendEndpoint().empty())
    engine::Log::Warn("play log: the browser build has no backend client; records are dropped");
  return nullptr;
#else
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
#endif
}

}  // namespace pairpath

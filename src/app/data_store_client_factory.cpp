#include "app/data_store_client_factory.h"

#include "app/build_settings.h"
#include "engine/log.h"
#include "engine/world.h"
#ifdef __EMSCRIPTEN__
#include "services/fetch_data_store_client.h"
#else
#include "services/parse_rest_client.h"
#endif

namespace pairpath {

namespace {
// The browser carries the play log over the page's fetch, the desktop over libcurl; both speak
// the same calls.
#ifdef __EMSCRIPTEN__
using Client = services::FetchDataStoreClient;
#else
using Client = services::ParseRestClient;
#endif
}  // namespace

std::shared_ptr<services::DataStoreClient> MakeDataStoreClient() {
  Client::Config config;
  config.endpoint = BuildSettings::BackendEndpoint();
  if (config.endpoint.empty())
    return nullptr;
  config.appId = BuildSettings::BackendAppId();
  config.clientKey = BuildSettings::BackendClientKey();
  auto client = std::make_shared<Client>(std::move(config), engine::World::Current().MainThread());
  if (const auto& error = client->ConfigError()) {
    // A person set these; tell them, but never print the settings themselves.
    engine::Log::Warnf("play log: backend settings not usable, records are dropped: {}", *error);
    return nullptr;
  }
  return client;
}

}  // namespace pairpath

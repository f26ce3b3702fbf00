// The game's backend client as the build settings make it; making one sends nothing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "app/data_store_client_factory.h"
#include "engine/world.h"
#include "services/parse_rest_client.h"

namespace pairpath {
namespace {

TEST(DataStoreClientFactory, MakesTheRestClientOnlyFromUsableSettings) {
  struct Case {
    const char* endpoint;
    const char* appId;
    bool made;
  };
  const Case cases[] = {
      {"", "app", false},
      {"http://example.org/parse", "app", false},
      {"https://user:pw@example.org/parse", "app", false},
      {"http://127.0.0.1:1/parse", "", false},
      {"http://127.0.0.1:1/parse", "app", true},
      {"https://example.org/parse", "app", true},
  };
  engine::World world;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endpoint);
    setenv("PAIRPATH_BACKEND_ENDPOINT", c.endpoint, 1);
    setenv("PAIRPATH_BACKEND_APP_ID", c.appId, 1);
    setenv("PAIRPATH_BACKEND_CLIENT_KEY", "key", 1);
    std::shared_ptr<services::DataStoreClient> client = MakeDataStoreClient();
    EXPECT_EQ(client != nullptr, c.made);
    if (client) {
      EXPECT_NE(dynamic_cast<services::ParseRestClient*>(client.get()), nullptr);
    }
  }
  for (const char* name :
       {"PAIRPATH_BACKEND_ENDPOINT", "PAIRPATH_BACKEND_APP_ID", "PAIRPATH_BACKEND_CLIENT_KEY"})
    unsetenv(name);
}

}  // namespace
}  // namespace pairpath

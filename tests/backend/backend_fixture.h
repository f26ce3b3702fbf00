#pragma once

// What the backend tests share: where the harness put the servers, a fresh installation (world
// and data folder) per test, a pass-through client that notes each call, and a frame loop that
// runs at the game's pace while requests are out.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/driver.h"
#include "engine/world.h"
#include "services/data_store_client.h"
#include "services/parse_rest_client.h"
#include "test_support/temp_folder.h"

namespace pairpath::backend_test {

// Set by scripts/test-backend.sh; a missing one fails the test that needs it.
std::string Env(const char* name);

// Forwards to a real client and notes what was asked of it and which errors came back.
class RecordingClient final : public services::DataStoreClient {
 public:
  explicit RecordingClient(std::shared_ptr<services::DataStoreClient> inner);
  void SignInAnonymouslyInBackground(std::string anonymousId, SignInDone done) override;
  void SaveInBackground(services::DataStoreObject object, std::string session,
                        SaveDone done) override;
  void FindEqualInBackground(std::string className, std::string field, std::string value,
                             std::string session, QueryDone done) override;

  std::vector<std::string> calls;   // "sign-in", "create", "update", "find"
  std::vector<std::string> errors;  // as delivered to the caller

 private:
  std::shared_ptr<services::DataStoreClient> inner_;
};

struct FramePace {
  int frames = 0;
  std::chrono::duration<double> longestFrame{0};
  std::chrono::duration<double> elapsed{0};
  double engineSeconds = 0;  // how far the engine's own clock moved over the frames
};

// A fresh installation: its own data folder and world, the play log on `client`.
class Installation {
 public:
  Installation();
  ~Installation();

  engine::World& World() { return *world_; }
  std::shared_ptr<engine::MainThreadQueue> Queue() { return world_->MainThread(); }
  std::string UserId();
  std::string Session();

  // Puts the play log on the client (wrapped in a RecordingClient, returned).
  RecordingClient& UsePlayLog(std::shared_ptr<services::DataStoreClient> client);

  // Runs frames at 30 per second until `done` holds or `limit` has passed; false on the limit.
  template <class Done>
  bool RunFramesUntil(Done done, std::chrono::duration<double> limit, FramePace* pace = nullptr);
  bool RunUntilPlayLogIdle(std::chrono::duration<double> limit = std::chrono::seconds(30),
                           FramePace* pace = nullptr);

  // The records of a user id that a session may read (this installation's own by default), read
  // through `client` while frames run.
  std::vector<services::DataStoreObject> Records(services::DataStoreClient& client,
                                                 const std::string& userId,
                                                 std::optional<std::string> session = {});

 private:
  bool StepOneFrame(FramePace* pace);

  TempFolder dataDir_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::Driver> driver_;
  std::shared_ptr<RecordingClient> recording_;
  std::chrono::steady_clock::time_point nextFrame_;
};

template <class Done>
bool Installation::RunFramesUntil(Done done, std::chrono::duration<double> limit, FramePace* pace) {
  const auto start = std::chrono::steady_clock::now();
  const double engineStart = driver_->Clock();
  while (!done()) {
    if (std::chrono::steady_clock::now() - start > limit)
      return false;
    StepOneFrame(pace);
  }
  if (pace) {
    pace->elapsed = std::chrono::steady_clock::now() - start;
    pace->engineSeconds = driver_->Clock() - engineStart;
  }
  return true;
}

// The game's own client for the harness's Parse Server, as the build settings make it.
std::shared_ptr<services::DataStoreClient> GameClient();
// A client with the given endpoint and keys, and short timeouts for the failure cases.
std::shared_ptr<services::ParseRestClient> ClientFor(
    const std::string& endpoint, const std::string& appId, const std::string& clientKey,
    std::shared_ptr<engine::MainThreadQueue> queue,
    std::chrono::milliseconds totalTimeout = std::chrono::milliseconds(1000));

}  // namespace pairpath::backend_test

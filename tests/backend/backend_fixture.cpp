/*
 * Runs a real engine world at game pace while network calls are out, and notes what the client
 * under test was asked. An Installation builds the world on its own data folder, then a driver
 * over it; UsePlayLog places a RecordingClient between the play log and the client it is given.
 * The waiting functions poll a condition between frames, and StepOneFrame does the stepping and
 * the pacing. The play log's client is set through static NCMBManager calls, so it is shared by
 * the whole process and the destructor clears it.
 */
#include "backend_fixture.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <thread>

#include "app/data_store_client_factory.h"
#include "engine/settings.h"
#include "services/ncmb_manager.h"

namespace pairpath::backend_test {

namespace {
// Integer division gives 33,333 microseconds, a hair under a thirtieth of a second.
constexpr auto kFrame = std::chrono::microseconds(1000000 / 30);
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  // An empty variable counts as missing. ADD_FAILURE marks the test failed without leaving it, so
  // the caller carries on with an empty string.
  if (value == nullptr || *value == '\0') {
    ADD_FAILURE() << name << " is not set: run this test through scripts/test-backend.sh";
    return {};
  }
  return value;
}

RecordingClient::RecordingClient(std::shared_ptr<services::DataStoreClient> inner)
    : inner_(std::move(inner)) {}

void RecordingClient::SignInAnonymouslyInBackground(std::string anonymousId, SignInDone done) {
  calls.push_back("sign-in");
  // The call is noted before forwarding and the error when the answer comes, so `calls` follows
  // the order of asking and `errors` the order of delivery. The callback holds a plain `this`, so
  // the recorder has to be alive when it runs.
  inner_->SignInAnonymouslyInBackground(
      std::move(anonymousId),
      [this, done = std::move(done)](std::optional<services::DataStoreError> error,
                                     services::DataStoreSession session) {
        // The reason is copied here because the next step moves the error away to the caller.
        if (error)
          errors.push_back(error->reason);
        done(std::move(error), std::move(session));
      });
}

void RecordingClient::SaveInBackground(services::DataStoreObject object, std::string session,
                                       SaveDone done) {
  // An object without an id has yet to be created. This has to be read before the object is moved
  // into the inner call.
  calls.push_back(object.objectId.empty() ? "create" : "update");
  inner_->SaveInBackground(
      std::move(object), std::move(session),
      [this, done = std::move(done)](std::optional<services::DataStoreError> error,
                                     services::DataStoreObject saved) {
        if (error)
          errors.push_back(error->reason);
        done(std::move(error), std::move(saved));
      });
}

void RecordingClient::FindEqualInBackground(std::string className, std::string field,
                                            std::string value, std::string session,
                                            QueryDone done) {
  calls.push_back("find");
  inner_->FindEqualInBackground(
      std::move(className), std::move(field), std::move(value), std::move(session),
      [this, done = std::move(done)](std::optional<services::DataStoreError> error,
                                     std::vector<services::DataStoreObject> found) {
        if (error)
          errors.push_back(error->reason);
        done(std::move(error), std::move(found));
      });
}

Installation::Installation() {
  // Set before the world is built, so that anything read during construction already sees this
  // folder. The last argument replaces the value an earlier installation left in the process.
  setenv("PAIRPATH_DATA_DIR", dataDir_.Path().c_str(), 1);
  world_ = std::make_unique<engine::World>();
  driver_ = std::make_unique<engine::Driver>(*world_);
  nextFrame_ = std::chrono::steady_clock::now();
}

Installation::~Installation() {
  // The client goes first, so its worker is joined before the world and its queue.
  services::NCMBManager::SetClient(nullptr);
  // Drops the fixture's own reference, the manager's having just been cleared. The driver then
  // goes before the world it was built on.
  recording_.reset();
  driver_.reset();
  world_.reset();
}

std::string Installation::UserId() {
  return world_->GetSettings().GetString(services::NCMBManager::prefsKey);
}

std::string Installation::Session() {
  return world_->GetSettings().GetString(services::NCMBManager::sessionTokenKey);
}

RecordingClient& Installation::UsePlayLog(std::shared_ptr<services::DataStoreClient> client) {
  // The fixture keeps a reference of its own, so the returned recorder stays valid until the next
  // UsePlayLog or the end of the installation.
  recording_ = std::make_shared<RecordingClient>(std::move(client));
  services::NCMBManager::SetClient(recording_);
  return *recording_;
}

bool Installation::StepOneFrame(FramePace* pace) {
  const auto start = std::chrono::steady_clock::now();
  driver_->Step();
  // Measured before the sleep, so longestFrame tells how long a step blocked and leaves the pacing
  // out.
  const auto took = std::chrono::steady_clock::now() - start;
  if (pace) {
    ++pace->frames;
    pace->longestFrame = std::max<std::chrono::duration<double>>(pace->longestFrame, took);
  }
  nextFrame_ += kFrame;
  // Deadlines advance from the previous deadline, so small oversleeps do not add up. After a slow
  // step the schedule restarts from now instead of rushing to catch up: with a deadline of 100 ms
  // and a step ending at 150, the next would be 133, so it becomes 150 and the one after 183.
  if (nextFrame_ < std::chrono::steady_clock::now())
    nextFrame_ = std::chrono::steady_clock::now();
  std::this_thread::sleep_until(nextFrame_);
  return true;
}

bool Installation::RunUntilPlayLogIdle(std::chrono::duration<double> limit, FramePace* pace) {
  // The condition is tested before the first frame, so an idle play log returns true with no frame
  // run.
  return RunFramesUntil([] { return services::NCMBManager::Pending() == 0; }, limit, pace);
}

std::vector<services::DataStoreObject> Installation::Records(services::DataStoreClient& client,
                                                             const std::string& userId,
                                                             std::optional<std::string> session) {
  bool answered = false;
  std::vector<services::DataStoreObject> records;
  // Leaving the session out means this installation's own token, while an empty string is passed
  // on as it stands.
  client.FindEqualInBackground("StageClear", "UserId", userId, session.value_or(Session()),
                               [&](std::optional<services::DataStoreError> error,
                                   std::vector<services::DataStoreObject> found) {
                                 EXPECT_FALSE(error) << error->reason;
                                 records = std::move(found);
                                 answered = true;
                               });
  EXPECT_TRUE(RunFramesUntil([&] { return answered; }, std::chrono::seconds(20)));
  return records;
}

std::shared_ptr<services::DataStoreClient> GameClient() {
  // Called just for the failure it reports when the variable is missing; the client takes no
  // endpoint from here.
  Env("PAIRPATH_BACKEND_ENDPOINT");
  return MakeDataStoreClient();
}

std::shared_ptr<services::ParseRestClient> ClientFor(const std::string& endpoint,
                                                     const std::string& appId,
                                                     const std::string& clientKey,
                                                     std::shared_ptr<engine::MainThreadQueue> queue,
                                                     std::chrono::milliseconds totalTimeout) {
  services::ParseRestClient::Config config;
  config.endpoint = endpoint;
  config.appId = appId;
  config.clientKey = clientKey;
  // Connecting may never outlast the whole request: a total of 10,000 ms leaves 1,000 for
  // connecting, a total of 200 leaves 200.
  config.connectTimeout = std::min(totalTimeout, std::chrono::milliseconds(1000));
  config.totalTimeout = totalTimeout;
  return std::make_shared<services::ParseRestClient>(std::move(config), std::move(queue));
}

}  // namespace pairpath::backend_test

// send-log: one play-log record part through the game's own play log and backend client, for
// checking a backend by hand.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/build_settings.h"
#include "app/data_store_client_factory.h"
#include "commands.h"
#include "engine/main_thread_queue.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "services/ncmb_manager.h"

namespace pairpath::dev {

namespace {

using Clock = std::chrono::steady_clock;

// A query and a save, each within the client's own timeouts, with room to spare.
constexpr auto kWaitLimit = std::chrono::seconds(30);

struct SendLogArgs {
  std::string text;
  bool shop = false;
  bool replace = false;
  std::string dataDir;
};

// The tool has no frame loop, so it drains the completion queue itself until `done` holds.
template <class Done>
bool DrainUntil(engine::MainThreadQueue& queue, Clock::time_point deadline, Done done) {
  while (!done()) {
    if (Clock::now() >= deadline)
      return false;
    queue.Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Ends the play log's use of the client however the command ends.
struct ClientInUse {
  explicit ClientInUse(std::shared_ptr<services::DataStoreClient> client) {
    services::NCMBManager::SetClient(std::move(client));
  }
  ~ClientInUse() { services::NCMBManager::SetClient(nullptr); }
};

void SendLog(const SendLogArgs& args) {
  // The world's stored settings (and so the installation's user id) live in the data folder.
  if (!args.dataDir.empty())
    setenv("PAIRPATH_DATA_DIR", args.dataDir.c_str(), 1);
  engine::World world;
  std::shared_ptr<services::DataStoreClient> client = MakeDataStoreClient();
  if (!client) {
    throw std::runtime_error(BuildSettings::BackendEndpoint().empty()
                                 ? "no backend is set (PAIRPATH_BACKEND_ENDPOINT)"
                                 : "the backend settings cannot be used");
  }
  ClientInUse inUse(client);
  engine::MainThreadQueue& queue = *world.MainThread();
  const Clock::time_point deadline = Clock::now() + kWaitLimit;

  services::NCMBManager::SendLog(args.text, !args.shop, !args.replace);
  if (!DrainUntil(queue, deadline, [] { return services::NCMBManager::Pending() == 0; }))
    throw std::runtime_error("the backend did not finish the record part in time");

  // The play log drops a failed part silently; the tool says why, and then reads the record back
  // with the installation's own session to tell whether the part is really there.
  const auto& outcome = services::NCMBManager::LastOutcome();
  if (!outcome)
    throw std::runtime_error("the record part did not run");
  if (outcome->dropped)
    throw std::runtime_error("the record part did not land: " + *outcome->dropped);
  const services::DataStoreObject& saved = outcome->saved;
  const engine::Settings& settings = world.GetSettings();
  const std::string userId = settings.GetString(services::NCMBManager::prefsKey);
  const std::string owner = settings.GetString(services::NCMBManager::backendUserKey);
  bool answered = false;
  std::optional<services::DataStoreError> error;
  std::vector<services::DataStoreObject> found;
  client->FindEqualInBackground(services::NCMBManager::GetObjeName(), "UserId", userId,
                                settings.GetString(services::NCMBManager::sessionTokenKey),
                                [&](std::optional<services::DataStoreError> e,
                                    std::vector<services::DataStoreObject> objects) {
                                  error = std::move(e);
                                  found = std::move(objects);
                                  answered = true;
                                });
  if (!DrainUntil(queue, deadline, [&] { return answered; }))
    throw std::runtime_error("the record part was saved, but reading it back timed out");
  if (error)
    throw std::runtime_error("the record part was saved, but reading it back failed: " +
                             error->reason);
  auto record = std::find_if(found.begin(), found.end(), [&](const services::DataStoreObject& o) {
    return o.objectId == saved.objectId;
  });
  if (record == found.end())
    throw std::runtime_error("the backend holds no record of this installation");
  const char* field = args.shop ? "Shop" : "Stage";
  if (record->owner != owner || record->Get(field) != saved.Get(field))
    throw std::runtime_error(std::string("the record read back does not hold the part in ") +
                             field);

  nlohmann::ordered_json line;
  for (const char* name : {"UserId", "Stage", "Shop"})
    line[name] = record->Get(name);
  std::cout << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

}  // namespace

void RegisterBackendCommands(CLI::App& app) {
  auto args = std::make_shared<SendLogArgs>();
  CLI::App* sendLog = app.add_subcommand(
      "send-log",
      "send one play-log record part to the configured backend (PAIRPATH_BACKEND_ENDPOINT, "
      "_APP_ID, _CLIENT_KEY) and print the record's UserId, Stage and Shop as one JSON line; "
      "exits 0 only when the record, read back with the installation's own session, holds the "
      "part");
  sendLog->add_option("TEXT", args->text, "the record part, e.g. MC0 or T30S2H0,2,")->required();
  sendLog->add_flag("--shop", args->shop, "write the Shop field instead of Stage");
  sendLog->add_flag("--replace", args->replace, "replace the field instead of appending");
  sendLog->add_option("--data-dir", args->dataDir,
                      "data folder whose stored settings hold the installation's user id and "
                      "backend identity");
  sendLog->callback([args] { SendLog(*args); });
}

}  // namespace pairpath::dev

#include "services/ncmb_manager.h"

#include <deque>
#include <utility>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/world.h"

namespace pairpath::services {

namespace {

constexpr const char* kUserId = "UserId";
constexpr const char* kStage = "Stage";
constexpr const char* kShop = "Shop";

engine::Settings& Store() {
  return engine::World::Current().GetSettings();
}

// Start of the last `count` UTF-8 characters of text (continuation bytes are not counted).
size_t StartOfLast(const std::string& text, size_t count) {
  size_t chars = 0;
  for (size_t i = text.size(); i > 0; --i) {
    const auto byte = static_cast<unsigned char>(text[i - 1]);
    if ((byte & 0xC0) != 0x80 && ++chars == count)
      return i - 1;
  }
  return 0;
}

}  // namespace

// Main-thread state of the record parts: one under way at a time, the rest waiting in call order.
// `generation` tells completions meant for a replaced client apart.
struct PlayLogQueue {
  struct RecordPart {
    std::string log;
    bool stage;
    bool add;
  };

  std::shared_ptr<DataStoreClient> client;
  std::deque<RecordPart> waiting;
  bool running = false;
  unsigned generation = 0;

  static PlayLogQueue& Get() {
    static PlayLogQueue q;
    return q;
  }

  static void RunNext() {
    PlayLogQueue& q = Get();
    if (q.running || q.waiting.empty() || !q.client)
      return;
    RecordPart part = std::move(q.waiting.front());
    q.waiting.pop_front();
    q.running = true;
    Run(part);
  }

  // Ends the part under way, whatever became of it, and starts the next one.
  static void Finish(unsigned generation) {
    PlayLogQueue& q = Get();
    if (generation != q.generation)
      return;
    q.running = false;
    RunNext();
  }

  static void Save(DataStoreObject object) {
    const unsigned generation = Get().generation;
    // A failed save is not retried: that part is lost, like one whose query failed.
    Get().client->SaveInBackground(std::move(object),
                                   [generation](std::optional<std::string> error, DataStoreObject) {
                                     if (error)
                                       engine::Log::Debugf("play log: save failed: {}", *error);
                                     Finish(generation);
                                   });
  }

  static void Run(const RecordPart& part) {
    std::string id = Store().GetString(NCMBManager::prefsKey);
    if (id.empty()) {
      // The first part of an installation: nothing can be on the backend yet, so no query.
      id = engine::Random::NewId().substr(0, 8);
      Store().SetString(NCMBManager::prefsKey, id);
      Store().Flush();
      NCMBManager::InitUser(id, part.stage, part.log);
      return;
    }
    const unsigned generation = Get().generation;
    Get().client->FindEqualInBackground(
        NCMBManager::GetObjeName(), kUserId, id,
        [generation, id, part](std::optional<std::string> error,
                               std::vector<DataStoreObject> found) {
          if (generation != Get().generation)
            return;
          if (error) {
            engine::Log::Debugf("play log: query failed, record part dropped: {}", *error);
            Finish(generation);
            return;
          }
          if (found.empty()) {
            NCMBManager::InitUser(id, part.stage, part.log);
            return;
          }
          // Oldest first: should one id have two records, the first one made keeps the log.
          DataStoreObject record = std::move(found.front());
          const char* field = part.stage ? kStage : kShop;
          record.fields[field] =
              part.add ? NCMBManager::Appended(record.Get(field), part.log) : part.log;
          Save(std::move(record));
        });
  }
};

void NCMBManager::SetClient(std::shared_ptr<DataStoreClient> client) {
  PlayLogQueue& q = PlayLogQueue::Get();
  q.client = std::move(client);
  q.waiting.clear();
  q.running = false;
  ++q.generation;
}

std::shared_ptr<DataStoreClient> NCMBManager::Client() {
  return PlayLogQueue::Get().client;
}

void NCMBManager::SendLog(std::string log, bool stage, bool add) {
  PlayLogQueue& q = PlayLogQueue::Get();
  // No backend configured: the part goes nowhere, as if its query had failed.
  if (!q.client)
    return;
  q.waiting.push_back({std::move(log), stage, add});
  PlayLogQueue::RunNext();
}

std::string NCMBManager::GetObjeName() {
  return "StageClear";
}

size_t NCMBManager::Pending() {
  const PlayLogQueue& q = PlayLogQueue::Get();
  return q.waiting.size() + (q.running ? 1 : 0);
}

std::string NCMBManager::Appended(const std::string& old, const std::string& log) {
  std::string joined = old.empty() ? log : old + "," + log;
  // The cut may fall inside an event; the newest events are what the log is for.
  return joined.substr(StartOfLast(joined, LimitLength));
}

void NCMBManager::InitUser(const std::string& userId, bool stage, const std::string& log) {
  DataStoreObject record{GetObjeName(), "", {}};
  record.fields[kUserId] = userId;
  record.fields[kStage] = stage ? log : "";
  record.fields[kShop] = stage ? "" : log;
  PlayLogQueue::Save(std::move(record));
}

}  // namespace pairpath::services

#include "services/ncmb_manager.h"

#include <algorithm>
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

// A random anonymous id in the usual UUID (version 4) form.
std::string NewAnonymousId() {
  std::string hex = engine::Random::NewId();
  hex[12] = '4';
  hex[16] = "89ab"[std::stoi(hex.substr(16, 1), nullptr, 16) & 3];
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
         hex.substr(16, 4) + "-" + hex.substr(20);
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
  // What one part works with: the user id and whether its record cannot exist yet (a new user id
  // or a new backend user), so it is created without a query.
  struct Work {
    RecordPart part;
    std::string userId;
    bool fresh = false;
    bool renewed = false;  // the query's session has been renewed once
  };

  std::shared_ptr<DataStoreClient> client;
  std::deque<RecordPart> waiting;
  std::optional<NCMBManager::PartOutcome> last;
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
    Run(std::move(part));
  }

  // Ends the part under way, dropped with a reason or saved, and starts the next one.
  static void Finish(unsigned generation, std::optional<std::string> dropped,
                     DataStoreObject saved = {}) {
    PlayLogQueue& q = Get();
    if (generation != q.generation)
      return;
    q.last = NCMBManager::PartOutcome{std::move(dropped), std::move(saved)};
    q.running = false;
    RunNext();
  }

  static bool Current(unsigned generation) { return generation == Get().generation; }

  static std::string Session() { return Store().GetString(NCMBManager::sessionTokenKey); }
  static std::string BackendUser() { return Store().GetString(NCMBManager::backendUserKey); }

  // Signs in with the stored anonymous id, keeps the new session and goes on with `then`; a failed
  // sign-in drops the part.
  template <class Then>
  static void SignIn(Then then) {
    const unsigned generation = Get().generation;
    Get().client->SignInAnonymouslyInBackground(
        Store().GetString(NCMBManager::anonymousIdKey),
        [generation, then = std::move(then)](std::optional<DataStoreError> error,
                                             DataStoreSession session) mutable {
          if (!Current(generation))
            return;
          if (error) {
            engine::Log::Debugf("play log: sign-in failed, record part dropped: {}", error->reason);
            Finish(generation, "sign-in failed: " + error->reason);
            return;
          }
          Store().SetString(NCMBManager::sessionTokenKey, session.token);
          Store().SetString(NCMBManager::backendUserKey, session.userObjectId);
          Store().Flush();
          then();
        });
  }

  // renewed: the session has already been renewed for this save.
  static void Save(DataStoreObject object, bool renewed = false) {
    const unsigned generation = Get().generation;
    object.owner = BackendUser();
    Get().client->SaveInBackground(
        object, Session(),
        [generation, object, renewed](std::optional<DataStoreError> error,
                                      DataStoreObject saved) mutable {
          if (!Current(generation))
            return;
          if (error && error->sessionInvalid && !renewed) {
            SignIn([object = std::move(object)] { Save(object, true); });
            return;
          }
          // A failed save is not retried: that part is lost, like one whose query failed.
          if (error) {
            engine::Log::Debugf("play log: save failed: {}", error->reason);
            Finish(generation, "save failed: " + error->reason);
            return;
          }
          Finish(generation, std::nullopt, std::move(saved));
        });
  }

  static void Run(RecordPart part) {
    Work work{std::move(part), Store().GetString(NCMBManager::prefsKey)};
    bool changed = false;
    if (!NCMBManager::IsUserId(work.userId)) {
      // The first part of an installation (or a stored id the backend would refuse): nothing can
      // be on the backend yet, so no query.
      work.userId = engine::Random::NewId().substr(0, 8);
      Store().SetString(NCMBManager::prefsKey, work.userId);
      work.fresh = changed = true;
    }
    if (Store().GetString(NCMBManager::anonymousIdKey).empty()) {
      // A new backend user owns nothing yet, so its record is made anew; an installation from
      // before records had owners leaves its old record behind.
      Store().SetString(NCMBManager::anonymousIdKey, NewAnonymousId());
      Store().DeleteKey(NCMBManager::sessionTokenKey);
      Store().DeleteKey(NCMBManager::backendUserKey);
      work.fresh = changed = true;
    }
    if (changed)
      Store().Flush();
    if (Session().empty() || BackendUser().empty()) {
      SignIn([work] { Step(work); });
      return;
    }
    Step(std::move(work));
  }

  static void Step(Work work) {
    if (work.fresh) {
      NCMBManager::InitUser(work.userId, work.part.stage, work.part.log);
      return;
    }
    const unsigned generation = Get().generation;
    Get().client->FindEqualInBackground(
        NCMBManager::GetObjeName(), kUserId, work.userId, Session(),
        [generation, work](std::optional<DataStoreError> error,
                           std::vector<DataStoreObject> found) mutable {
          if (!Current(generation))
            return;
          // A query refused for its session is made once more after signing in again.
          if (error && error->sessionInvalid && !work.renewed) {
            work.renewed = true;
            SignIn([work] { Step(work); });
            return;
          }
          if (error) {
            engine::Log::Debugf("play log: query failed, record part dropped: {}", error->reason);
            Finish(generation, "query failed: " + error->reason);
            return;
          }
          // Only a record owned by this backend user alone is ours to write; should one id have
          // two, the first one made keeps the log.
          const std::string owner = BackendUser();
          auto mine = std::find_if(found.begin(), found.end(),
                                   [&](const DataStoreObject& o) { return o.owner == owner; });
          if (mine == found.end()) {
            NCMBManager::InitUser(work.userId, work.part.stage, work.part.log);
            return;
          }
          DataStoreObject record = std::move(*mine);
          const RecordPart& part = work.part;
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
  q.last.reset();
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

const std::optional<NCMBManager::PartOutcome>& NCMBManager::LastOutcome() {
  return PlayLogQueue::Get().last;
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
  DataStoreObject record{GetObjeName(), "", {}, {}};
  record.fields[kUserId] = userId;
  // A first part longer than the field may hold is cut as an append would be.
  record.fields[kStage] = stage ? Appended("", log) : "";
  record.fields[kShop] = stage ? "" : log;
  PlayLogQueue::Save(std::move(record));
}

bool NCMBManager::IsUserId(std::string_view id) {
  return id.size() == 8 && std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

}  // namespace pairpath::services

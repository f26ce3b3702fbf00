#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/data_store_client.h"

namespace pairpath::services {

// The play log: one record per installation on the backend (class "StageClear": "UserId", the
// stage events in "Stage", the latest shop snapshot in "Shop"). Record parts run one after another
// in call order, each starting once the previous one's save has finished, so overlapping sends
// neither lose an append nor create a second record.
//
// The installation signs in to the backend as its own anonymous user, and its record can be read
// and written by that user alone. The anonymous id, the session token and the user's object id
// are kept in the stored settings beside the user id; the token is a secret and is never logged.
// A session the backend no longer accepts is renewed by signing in again with the stored id.
class NCMBManager {
 public:
  static constexpr std::string_view prefsKey = "NCMBUserKey";
  static constexpr std::string_view anonymousIdKey = "NCMBAnonymousId";
  static constexpr std::string_view sessionTokenKey = "NCMBSessionToken";
  static constexpr std::string_view backendUserKey = "NCMBBackendUser";
  static constexpr size_t LimitLength = 500;

  // The backend the records go to; none (the default) drops every record part without traffic.
  // Replacing the client forgets record parts still waiting for the old one.
  static void SetClient(std::shared_ptr<DataStoreClient> client);
  static std::shared_ptr<DataStoreClient> Client();

  // One record part: `stage` picks "Stage" (else "Shop"); `add` appends after a comma (else
  // replaces). Main thread only; returns at once.
  static void SendLog(std::string log, bool stage, bool add);
  static std::string GetObjeName();

  // Record parts sent and not yet finished (queued or under way).
  static size_t Pending();

  // How the last finished record part ended: the record as saved, or why it was dropped. The game
  // never looks (a dropped part is dropped); the developer tool reports it.
  struct PartOutcome {
    std::optional<std::string> dropped;
    DataStoreObject saved;
  };
  static const std::optional<PartOutcome>& LastOutcome();

  // The appended field: old value, a comma when it is not empty, the event; only the last
  // LimitLength characters are kept.
  static std::string Appended(const std::string& old, const std::string& log);
  // What a user id looks like: 8 lowercase hexadecimal digits.
  static bool IsUserId(std::string_view id);

 private:
  friend struct PlayLogQueue;  // runs the record parts one after another
  static void InitUser(const std::string& userId, bool stage, const std::string& log);
};

}  // namespace pairpath::services

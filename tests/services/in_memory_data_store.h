#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/main_thread_queue.h"
#include "services/data_store_client.h"

namespace pairpath::testing {

// The backend data store kept in memory, for tests, with the backend's rules on who may do what:
// anonymous users and their sessions, requests only with a valid session, each record readable
// and writable by its owner alone. A request sees the store as it is when the request is made;
// its completion arrives through the main-thread queue, at the next frame, as a real client's
// would.
class InMemoryDataStore : public services::DataStoreClient {
 public:
  explicit InMemoryDataStore(std::shared_ptr<engine::MainThreadQueue> mainThread);

  void SignInAnonymouslyInBackground(std::string anonymousId, SignInDone done) override;
  void SaveInBackground(services::DataStoreObject object, std::string session,
                        SaveDone done) override;
  void FindEqualInBackground(std::string className, std::string field, std::string value,
                             std::string session, QueryDone done) override;

  // Objects of a class, oldest first.
  std::vector<services::DataStoreObject> Objects(const std::string& className) const;
  // Adds an object as if saved earlier (owned by `owner`, a user's object id, or by nobody in
  // particular when empty); returns its new id.
  std::string Put(std::string className, std::map<std::string, std::string> fields,
                  std::string owner = "");
  // Signs in at once, as an earlier run of the installation did.
  services::DataStoreSession SignIn(const std::string& anonymousId);
  // Every session ends, as when they expire or are revoked.
  void EndSessions() { sessions_.clear(); }

  // Set: every query fails with this reason.
  std::optional<std::string> queryError;
  // Set: every sign-in fails with this reason.
  std::optional<std::string> signInError;
  int queries = 0;
  int saves = 0;
  int signIns = 0;

 private:
  // The user of a session, or the error a backend gives.
  std::optional<services::DataStoreError> Check(const std::string& session,
                                                std::string* user) const;

  std::shared_ptr<engine::MainThreadQueue> mainThread_;
  std::vector<services::DataStoreObject> objects_;  // creation order
  std::map<std::string, std::string> users_;        // anonymous id -> user object id
  std::map<std::string, std::string> sessions_;     // token -> user object id
  int nextId_ = 1;
};

}  // namespace pairpath::testing

/*
 * Answers sign-ins, saves and queries from maps and a vector in memory. Each background call
 * counts itself, works out its whole result at once, then posts a callback holding copies of that
 * result to the main-thread queue. Saves and queries first turn the session token into a user
 * through Check, which reads the table that SignIn fills. One counter numbers users, tokens and
 * objects alike.
 */
#include "in_memory_data_store.h"

#include <algorithm>

namespace pairpath::testing {

using services::DataStoreError;
using services::DataStoreObject;
using services::DataStoreSession;

InMemoryDataStore::InMemoryDataStore(std::shared_ptr<engine::MainThreadQueue> mainThread)
    : mainThread_(std::move(mainThread)) {}

DataStoreSession InMemoryDataStore::SignIn(const std::string& anonymousId) {
  // The counter moves on only when the user is new. In an empty store the first sign-in gives
  // user1 with r:token2; the same id again gives user1 with r:token3, and the earlier token stays
  // valid.
  auto [user, made] = users_.try_emplace(anonymousId, "user" + std::to_string(nextId_));
  if (made)
    ++nextId_;
  const std::string token = "r:token" + std::to_string(nextId_++);
  sessions_[token] = user->second;
  return {user->second, token};
}

void InMemoryDataStore::SignInAnonymouslyInBackground(std::string anonymousId, SignInDone done) {
  // Counted before the checks, so failed sign-ins count too, while a direct call to SignIn does
  // not.
  ++signIns;
  std::optional<DataStoreError> error;
  DataStoreSession session;
  if (anonymousId.empty())
    error = DataStoreError{"no anonymous id"};
  else if (signInError)
    error = DataStoreError{*signInError};
  else
    session = SignIn(anonymousId);
  mainThread_->Post([done = std::move(done), error, session] { done(error, session); });
}

std::optional<DataStoreError> InMemoryDataStore::Check(const std::string& session,
                                                       std::string* user) const {
  // Only an unknown token sets the second field of the error. On either error *user is left as it
  // was.
  if (session.empty())
    return DataStoreError{"HTTP 404: Permission denied"};
  auto it = sessions_.find(session);
  if (it == sessions_.end())
    return DataStoreError{"HTTP 400: Invalid session token", true};
  *user = it->second;
  return std::nullopt;
}

void InMemoryDataStore::SaveInBackground(DataStoreObject object, std::string session,
                                         SaveDone done) {
  ++saves;
  std::string user;
  std::optional<DataStoreError> error = Check(session, &user);
  // Measured in bytes: 500 pass, 501 are refused.
  if (!error && object.Get("Stage").size() > 500)
    error = DataStoreError{"HTTP 400: Stage is not a list of stage events"};
  if (!error && object.objectId.empty()) {
    object.objectId = "obj" + std::to_string(nextId_++);
    object.owner = user;  // whatever the client asked for
    objects_.push_back(object);
  } else if (!error) {
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [&](const DataStoreObject& o) { return o.objectId == object.objectId; });
    // Another user's object gives the same error as a missing one. An object without an owner
    // cannot be overwritten either, since a signed-in user's id is not empty.
    if (it == objects_.end() || it->owner != user) {
      error = DataStoreError{"HTTP 404: Object not found"};
    } else {
      // The stored object is replaced whole, so a field the caller left out is gone.
      object.owner = user;
      *it = object;
    }
  }
  mainThread_->Post([done = std::move(done), error, object] {
    if (done)
      done(error, object);
  });
}

void InMemoryDataStore::FindEqualInBackground(std::string className, std::string field,
                                              std::string value, std::string session,
                                              QueryDone done) {
  ++queries;
  std::string user;
  std::optional<DataStoreError> error = Check(session, &user);
  if (!error && queryError)
    error = DataStoreError{*queryError};
  // Ownerless objects match for every user, and creation order is kept.
  std::vector<DataStoreObject> found;
  if (!error)
    for (const DataStoreObject& o : objects_)
      if (o.className == className && o.Get(field) == value && (o.owner.empty() || o.owner == user))
        found.push_back(o);
  mainThread_->Post([done = std::move(done), error, found = std::move(found)] {
    done(error, error ? std::vector<DataStoreObject>{} : found);
  });
}

std::vector<DataStoreObject> InMemoryDataStore::Objects(const std::string& className) const {
  std::vector<DataStoreObject> out;
  for (const DataStoreObject& o : objects_)
    if (o.className == className)
      out.push_back(o);
  return out;
}

std::string InMemoryDataStore::Put(std::string className, std::map<std::string, std::string> fields,
                                   std::string owner) {
  // Skips the session and length checks and leaves the saves count alone.
  DataStoreObject o{std::move(className), "obj" + std::to_string(nextId_++), std::move(fields),
                    std::move(owner)};
  objects_.push_back(o);
  return o.objectId;
}

}  // namespace pairpath::testing

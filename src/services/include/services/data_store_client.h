#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pairpath::services {

// One object of a backend class: its class, the id the backend gave it (empty until saved), its
// text fields, and the backend user who alone may read and write it (empty: not known, or not one
// user's alone).
struct DataStoreObject {
  std::string className;
  std::string objectId;
  std::map<std::string, std::string> fields;
  std::string owner;

  // A missing field (or one the backend holds as a non-text value) reads as empty text.
  std::string Get(const std::string& field) const {
    auto it = fields.find(field);
    return it == fields.end() ? std::string() : it->second;
  }
};

// Why a request did not succeed: a short reason (never a key, a token or a credential), and
// whether the backend no longer accepts the session it carried, so signing in again may help.
struct DataStoreError {
  std::string reason;
  bool sessionInvalid = false;
};

// The backend identity of an installation after signing in.
struct DataStoreSession {
  std::string userObjectId;  // the backend user, owner of the installation's records
  std::string token;         // carried by every request; a secret, never logged
};

// The backend data store the play log is kept on. Every call returns at once; the work runs in
// the background, one request after another in call order, and each completion is run on the
// engine's main thread (through its main-thread queue), never on a worker. Requests carry a
// session token (empty: none).
class DataStoreClient {
 public:
  using SaveDone = std::function<void(std::optional<DataStoreError> error, DataStoreObject saved)>;
  using QueryDone =
      std::function<void(std::optional<DataStoreError> error, std::vector<DataStoreObject> found)>;
  using SignInDone =
      std::function<void(std::optional<DataStoreError> error, DataStoreSession session)>;

  virtual ~DataStoreClient() = default;

  // Signs in as the anonymous user of this id, which the backend makes at the first sign-in; a
  // later one gives a fresh session of the same user.
  virtual void SignInAnonymouslyInBackground(std::string anonymousId, SignInDone done) = 0;
  // Creates the object (objectId empty; readable and writable by `owner` alone when it is set) or
  // updates it (objectId set) with its fields.
  virtual void SaveInBackground(DataStoreObject object, std::string session, SaveDone done) = 0;
  // Objects of the class whose `field` equals `value` and that the session may read, oldest first.
  virtual void FindEqualInBackground(std::string className, std::string field, std::string value,
                                     std::string session, QueryDone done) = 0;
};

}  // namespace pairpath::services

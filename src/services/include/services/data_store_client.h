#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pairpath::services {

// One object of a backend class: its class, the id the backend gave it (empty until saved) and
// its text fields.
struct DataStoreObject {
  std::string className;
  std::string objectId;
  std::map<std::string, std::string> fields;

  // A missing field (or one the backend holds as a non-text value) reads as empty text.
  std::string Get(const std::string& field) const {
    auto it = fields.find(field);
    return it == fields.end() ? std::string() : it->second;
  }
};

// The backend data store the play log is kept on. Every call returns at once; the work runs in
// the background, one request after another in call order, and each completion is run on the
// engine's main thread (through its main-thread queue), never on a worker.
class DataStoreClient {
 public:
  // error: empty on success, else a short reason (never a key or a credential).
  using SaveDone = std::function<void(std::optional<std::string> error, DataStoreObject saved)>;
  using QueryDone =
      std::function<void(std::optional<std::string> error, std::vector<DataStoreObject> found)>;

  virtual ~DataStoreClient() = default;

  // Creates the object (objectId empty) or updates it (objectId set) with its fields.
  virtual void SaveInBackground(DataStoreObject object, SaveDone done) = 0;
  // Objects of the class whose `field` equals `value`, oldest first.
  virtual void FindEqualInBackground(std::string className, std::string field, std::string value,
                                     QueryDone done) = 0;
};

}  // namespace pairpath::services

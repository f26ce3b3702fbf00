#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/main_thread_queue.h"
#include "services/data_store_client.h"

namespace pairpath::testing {

// The backend data store kept in memory, for tests. A request sees the store as it is when the
// request is made; its completion arrives through the main-thread queue, at the next frame, as
// a real client's would.
class InMemoryDataStore : public services::DataStoreClient {
 public:
  explicit InMemoryDataStore(std::shared_ptr<engine::MainThreadQueue> mainThread);

  void SaveInBackground(services::DataStoreObject object, SaveDone done) override;
  void FindEqualInBackground(std::string className, std::string field, std::string value,
                             QueryDone done) override;

  // Objects of a class, oldest first.
  std::vector<services::DataStoreObject> Objects(const std::string& className) const;
  // Adds an object as if saved earlier; returns its new id.
  std::string Put(std::string className, std::map<std::string, std::string> fields);

  // Set: every query fails with this reason.
  std::optional<std::string> queryError;
  int queries = 0;
  int saves = 0;

 private:
  std::shared_ptr<engine::MainThreadQueue> mainThread_;
  std::vector<services::DataStoreObject> objects_;  // creation order
  int nextId_ = 1;
};

}  // namespace pairpath::testing

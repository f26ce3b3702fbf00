/*
 * Applies saves and evaluates queries at once against a vector, then posts each completion to the
 * main-thread queue. A save made between a query and its answer therefore does not show in that
 * answer.
 */
#include "in_memory_data_store.h"

#include <algorithm>

namespace pairpath::testing {

using services::DataStoreObject;

InMemoryDataStore::InMemoryDataStore(std::shared_ptr<engine::MainThreadQueue> mainThread)
    : mainThread_(std::move(mainThread)) {}

void InMemoryDataStore::SaveInBackground(DataStoreObject object, SaveDone done) {
  ++saves;
  std::optional<std::string> error;
  // An empty id means create: the object gets the next id, obj1 first, and the completion receives
  // it filled in. A known id replaces the whole stored object; an unknown one stores nothing and
  // yields an error.
  if (object.objectId.empty()) {
    object.objectId = "obj" + std::to_string(nextId_++);
    objects_.push_back(object);
  } else {
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [&](const DataStoreObject& o) { return o.objectId == object.objectId; });
    if (it == objects_.end())
      error = "no object " + object.objectId;
    else
      *it = object;
  }
  mainThread_->Post([done = std::move(done), error, object] {
    if (done)
      done(error, object);
  });
}

void InMemoryDataStore::FindEqualInBackground(std::string className, std::string field,
                                              std::string value, QueryDone done) {
  // Counted even when queryError makes the query fail.
  ++queries;
  std::vector<DataStoreObject> found;
  if (!queryError)
    for (const DataStoreObject& o : objects_)
      if (o.className == className && o.Get(field) == value)
        found.push_back(o);
  // The error is captured now, so resetting queryError before the next frame does not rescue this
  // query.
  mainThread_->Post([done = std::move(done), error = queryError, found = std::move(found)] {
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

// Draws ids from the same counter as saves, but leaves the saves count alone and posts nothing.
std::string InMemoryDataStore::Put(std::string className,
                                   std::map<std::string, std::string> fields) {
  DataStoreObject o{std::move(className), "obj" + std::to_string(nextId_++), std::move(fields)};
  objects_.push_back(o);
  return o.objectId;
}

}  // namespace pairpath::testing

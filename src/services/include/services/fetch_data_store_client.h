#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/data_store_client.h"
#include "services/parse_rest_calls.h"

namespace pairpath::engine {
class MainThreadQueue;
}

namespace pairpath::services {

// Browser build: the play-log data store on a Parse Server through the page's fetch
// (web_fetch_transport.h), speaking the same calls as the native ParseRestClient. Requests run one
// at a time in call order, without threads; each completion is posted to the main-thread queue.
class FetchDataStoreClient final : public DataStoreClient {
 public:
  struct Config {
    std::string endpoint;
    std::string appId;
    std::string clientKey;
    // fetch has no connect timeout of its own: this bounds the whole exchange.
    std::chrono::milliseconds totalTimeout{10000};
  };

  FetchDataStoreClient(Config config, std::shared_ptr<engine::MainThreadQueue> mainThread);
  // Aborts the request under way; requests not yet started are dropped, and no completion runs.
  ~FetchDataStoreClient() override;
  FetchDataStoreClient(const FetchDataStoreClient&) = delete;
  FetchDataStoreClient& operator=(const FetchDataStoreClient&) = delete;

  const std::optional<std::string>& ConfigError() const { return calls_.ConfigError(); }

  void SignInAnonymouslyInBackground(std::string anonymousId, SignInDone done) override;
  void SaveInBackground(DataStoreObject object, std::string session, SaveDone done) override;
  void FindEqualInBackground(std::string className, std::string field, std::string value,
                             std::string session, QueryDone done) override;

 private:
  // One call of Calls; it ends by calling Finished().
  using Job = std::function<void()>;
  void Enqueue(Job job);
  void StartNext();
  void Finished();
  // Carries one request over the page's fetch.
  parse_rest::Calls::Send send_;

  Config config_;
  parse_rest::Calls calls_;
  std::shared_ptr<engine::MainThreadQueue> mainThread_;
  std::deque<Job> jobs_;
  bool busy_ = false;  // a call is under way
  int current_ = 0;    // its request in the browser, 0 when none
};

}  // namespace pairpath::services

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
  using Finish = std::function<void(parse_rest::Answer answer)>;
  struct Job {
    parse_rest::Calls::Request request;
    Finish finish;
  };
  void Carry(parse_rest::Calls::Request request, Finish finish);
  void StartNext();

  Config config_;
  parse_rest::Calls calls_;
  std::shared_ptr<engine::MainThreadQueue> mainThread_;
  std::deque<Job> jobs_;
  int current_ = 0;  // the request under way, 0 when none
};

}  // namespace pairpath::services

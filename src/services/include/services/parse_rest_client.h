#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "services/data_store_client.h"
#include "services/http_exchange.h"
#include "services/parse_rest_calls.h"

namespace pairpath::engine {
class MainThreadQueue;
}

namespace pairpath::services {

// The play-log data store on a Parse Server, over its REST interface. Requests run one at a time
// on one worker thread, in call order; each completion is posted to the main-thread queue. The
// application id and client key travel only in headers and appear in no address, message or
// log line.
class ParseRestClient final : public DataStoreClient {
 public:
  struct Config {
    std::string endpoint;  // e.g. https://example.org/parse
    std::string appId;
    std::string clientKey;
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds totalTimeout{10000};
  };

  ParseRestClient(Config config, std::shared_ptr<engine::MainThreadQueue> mainThread);
  // Stops the request under way at once and joins the worker; requests not yet started are
  // dropped and their completions never run.
  ~ParseRestClient() override;
  ParseRestClient(const ParseRestClient&) = delete;
  ParseRestClient& operator=(const ParseRestClient&) = delete;

  // Why the configuration cannot be used (every request then fails at once with it), or nothing.
  const std::optional<std::string>& ConfigError() const { return calls_.ConfigError(); }

  void SignInAnonymouslyInBackground(std::string anonymousId, SignInDone done) override;
  void SaveInBackground(DataStoreObject object, std::string session, SaveDone done) override;
  void FindEqualInBackground(std::string className, std::string field, std::string value,
                             std::string session, QueryDone done) override;

 private:
  using Job = std::function<void(HttpExchange&, std::stop_token)>;
  void Enqueue(Job job);
  void Run(std::stop_token stop);
  // Carries the requests of one call on the worker's handle, one after another.
  static parse_rest::Calls::Send SendOn(HttpExchange& exchange, std::stop_token stop);

  Config config_;
  parse_rest::Calls calls_;
  std::shared_ptr<engine::MainThreadQueue> mainThread_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::deque<Job> jobs_;
  std::jthread worker_;  // last, so it stops before the members it uses go
};

}  // namespace pairpath::services

#include "services/fetch_data_store_client.h"

#include <utility>

#include "engine/main_thread_queue.h"
#include "services/web_fetch_transport.h"

namespace pairpath::services {

FetchDataStoreClient::FetchDataStoreClient(Config config,
                                           std::shared_ptr<engine::MainThreadQueue> mainThread)
    : config_(std::move(config)),
      calls_(parse_rest::CheckEndpoint(config_.endpoint), config_.appId, config_.clientKey),
      mainThread_(std::move(mainThread)) {}

FetchDataStoreClient::~FetchDataStoreClient() {
  if (current_ != 0)
    web_fetch::Abort(current_);
}

void FetchDataStoreClient::Carry(parse_rest::Calls::Request request, Finish finish) {
  jobs_.push_back({std::move(request), std::move(finish)});
  if (current_ == 0)
    StartNext();
}

void FetchDataStoreClient::StartNext() {
  while (current_ == 0 && !jobs_.empty()) {
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    if (auto* refused = std::get_if<DataStoreError>(&job.request)) {
      mainThread_->Post([finish = std::move(job.finish), refused = std::move(*refused)]() mutable {
        finish(std::move(refused));
      });
      continue;
    }
    current_ = web_fetch::Start(
        std::get<HttpRequest>(job.request), config_.totalTimeout, parse_rest::kMaxResponseBytes,
        [this, finish = std::move(job.finish)](HttpResponse response) mutable {
          current_ = 0;
          mainThread_->Post([finish = std::move(finish), response = std::move(response)]() mutable {
            finish(std::move(response));
          });
          StartNext();
        });
  }
}

void FetchDataStoreClient::SignInAnonymouslyInBackground(std::string anonymousId, SignInDone done) {
  Carry(calls_.SignIn(anonymousId), [done = std::move(done)](parse_rest::Answer answer) {
    auto result = parse_rest::ReadSignIn(answer);
    if (done)
      done(std::move(result.error), std::move(result.session));
  });
}

void FetchDataStoreClient::SaveInBackground(DataStoreObject object, std::string session,
                                            SaveDone done) {
  auto request = calls_.Save(object, session);
  Carry(std::move(request),
        [object = std::move(object), done = std::move(done)](parse_rest::Answer answer) mutable {
          auto result = parse_rest::ReadSave(answer, std::move(object));
          if (done)
            done(std::move(result.error), std::move(result.saved));
        });
}

void FetchDataStoreClient::FindEqualInBackground(std::string className, std::string field,
                                                 std::string value, std::string session,
                                                 QueryDone done) {
  auto request = calls_.Find(className, field, value, session);
  Carry(std::move(request),
        [className = std::move(className), done = std::move(done)](parse_rest::Answer answer) {
          auto result = parse_rest::ReadFind(answer, className);
          if (done)
            done(std::move(result.error), std::move(result.found));
        });
}

}  // namespace pairpath::services

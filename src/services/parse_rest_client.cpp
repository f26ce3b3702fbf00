#include "services/parse_rest_client.h"

#include <utility>

#include "engine/main_thread_queue.h"

namespace pairpath::services {

ParseRestClient::ParseRestClient(Config config, std::shared_ptr<engine::MainThreadQueue> mainThread)
    : config_(std::move(config)),
      calls_(parse_rest::CheckEndpoint(config_.endpoint), config_.appId, config_.clientKey),
      mainThread_(std::move(mainThread)) {
  HttpExchange::InitLibrary();
  worker_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

ParseRestClient::~ParseRestClient() {
  worker_.request_stop();
  if (worker_.joinable())
    worker_.join();
}

void ParseRestClient::Enqueue(Job job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void ParseRestClient::Run(std::stop_token stop) {
  HttpExchange exchange(config_.connectTimeout, config_.totalTimeout,
                        parse_rest::kMaxResponseBytes);
  while (true) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      if (!wake_.wait(lock, stop, [this] { return !jobs_.empty(); }))
        return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job(exchange, stop);
    if (stop.stop_requested())
      return;
  }
}

template <typename Finish>
void ParseRestClient::Carry(parse_rest::Calls::Request request, Finish finish) {
  Enqueue([this, request = std::move(request), finish = std::move(finish)](
              HttpExchange& exchange, std::stop_token stop) mutable {
    parse_rest::Answer answer;
    if (auto* refused = std::get_if<DataStoreError>(&request))
      answer = std::move(*refused);
    else
      answer = exchange.Perform(std::get<HttpRequest>(request), stop);
    if (stop.stop_requested())
      return;
    mainThread_->Post([finish = std::move(finish), answer = std::move(answer)]() mutable {
      finish(std::move(answer));
    });
  });
}

void ParseRestClient::SignInAnonymouslyInBackground(std::string anonymousId, SignInDone done) {
  Carry(calls_.SignIn(anonymousId), [done = std::move(done)](parse_rest::Answer answer) {
    auto result = parse_rest::ReadSignIn(answer);
    if (done)
      done(std::move(result.error), std::move(result.session));
  });
}

void ParseRestClient::SaveInBackground(DataStoreObject object, std::string session, SaveDone done) {
  auto request = calls_.Save(object, session);
  Carry(std::move(request),
        [object = std::move(object), done = std::move(done)](parse_rest::Answer answer) mutable {
          auto result = parse_rest::ReadSave(answer, std::move(object));
          if (done)
            done(std::move(result.error), std::move(result.saved));
        });
}

void ParseRestClient::FindEqualInBackground(std::string className, std::string field,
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

/*
 * Turns saves and equality queries into HTTP requests and hands their outcomes back through the
 * main-thread queue. Each public call wraps its arguments in a job, and the worker's loop takes
 * jobs from a mutex-guarded queue in order and runs them on the one HttpExchange it owns. A job
 * builds its URL, performs the request and reads the answer, and the first step that fails sets
 * the error and skips the rest. The configuration is checked once in the constructor, before the
 * worker starts, and is only read afterwards, so jobs use it without the lock.
 */
#include "services/parse_rest_client.h"

#include <utility>

#include "engine/main_thread_queue.h"

namespace pairpath::services {

namespace {

// Returns nothing when both values can be used. The texts name neither value, because they become
// the error that every completion receives.
std::optional<std::string> CheckKeys(const ParseRestClient::Config& config) {
  if (config.appId.empty())
    return "no backend application id is set";
  if (!parse_rest::IsHeaderValue(config.appId) || !parse_rest::IsHeaderValue(config.clientKey))
    return "the backend application id or client key holds characters a header cannot carry";
  return std::nullopt;
}

}  // namespace

ParseRestClient::ParseRestClient(Config config, std::shared_ptr<engine::MainThreadQueue> mainThread)
    : config_(std::move(config)), mainThread_(std::move(mainThread)) {
  auto endpoint = parse_rest::CheckEndpoint(config_.endpoint);
  if (auto* failure = std::get_if<parse_rest::Failure>(&endpoint))
    configError_ = failure->reason;
  else
    endpoint_ = std::get<parse_rest::Endpoint>(endpoint);
  // An endpoint failure found first is kept, so the keys are checked only when the address is
  // acceptable.
  if (!configError_)
    configError_ = CheckKeys(config_);
  // Must come before the worker starts, since the worker builds its HttpExchange straight away.
  HttpExchange::InitLibrary();
  worker_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

ParseRestClient::~ParseRestClient() {
  // The stop request wakes an idle worker and also interrupts Perform, so the join does not sit
  // out the network timeouts.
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
      // Gives false only when a stop is requested and the queue is empty. With a job still queued
      // it gives true even after a stop; that job then runs with a stopped token and posts no
      // completion.
      if (!wake_.wait(lock, stop, [this] { return !jobs_.empty(); }))
        return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs outside the lock, so callers can enqueue while a request is under way.
    job(exchange, stop);
    if (stop.stop_requested())
      return;
  }
}

HttpRequest ParseRestClient::MakeRequest(std::string method, std::string url,
                                         std::string body) const {
  HttpRequest request;
  request.method = std::move(method);
  request.url = std::move(url);
  request.body = std::move(body);
  request.loopback = endpoint_.loopback;
  // "Expect:" drops the 100-continue round trip before a body.
  request.headers = {"X-Parse-Application-Id: " + config_.appId,
                     "X-Parse-Client-Key: " + config_.clientKey, "Content-Type: application/json",
                     "Accept: application/json", "Expect:"};
  return request;
}

void ParseRestClient::SaveInBackground(DataStoreObject object, SaveDone done) {
  Enqueue([this, object = std::move(object), done = std::move(done)](HttpExchange& exchange,
                                                                     std::stop_token stop) mutable {
    std::optional<std::string> error = configError_;
    std::string url;
    if (!error) {
      url = parse_rest::SaveUrl(endpoint_, object);
      if (url.empty())
        error = "the object's class, field names or id are not acceptable";
    }
    if (!error) {
      // An empty id means POST, and the new id is read from the answer; with an id set, PUT keeps
      // it and a 2xx body is not read.
      bool create = object.objectId.empty();
      HttpResponse response = exchange.Perform(
          MakeRequest(create ? "POST" : "PUT", url, parse_rest::SaveBody(object)), stop);
      // Tested before the status, which stays 0 when no answer came and would otherwise be
      // reported as a refusal.
      if (!response.error.empty()) {
        error = response.error;
      } else if (response.status < 200 || response.status >= 300) {
        error = parse_rest::RefusalText(response.status, response.body);
      } else if (create) {
        auto id = parse_rest::ReadCreateAnswer(response.body);
        if (auto* failure = std::get_if<parse_rest::Failure>(&id))
          error = failure->reason;
        else
          object.objectId = std::get<std::string>(id);
      }
    }
    if (stop.stop_requested() || !done)
      return;
    // The posted completion owns all it needs and does not capture the client, so it may run after
    // the client is gone.
    mainThread_->Post(
        [done = std::move(done), error = std::move(error), object = std::move(object)]() mutable {
          done(std::move(error), std::move(object));
        });
  });
}

void ParseRestClient::FindEqualInBackground(std::string className, std::string field,
                                            std::string value, QueryDone done) {
  Enqueue([this, className = std::move(className), field = std::move(field),
           value = std::move(value),
           done = std::move(done)](HttpExchange& exchange, std::stop_token stop) mutable {
    std::optional<std::string> error = configError_;
    std::vector<DataStoreObject> found;
    std::string url;
    if (!error) {
      url = parse_rest::QueryUrl(endpoint_, className, field, value);
      if (url.empty())
        error = "the query's class or field name is not acceptable";
    }
    if (!error) {
      HttpResponse response = exchange.Perform(MakeRequest("GET", url, {}), stop);
      if (!response.error.empty()) {
        error = response.error;
      } else if (response.status < 200 || response.status >= 300) {
        error = parse_rest::RefusalText(response.status, response.body);
      } else {
        // An empty result is a success with no objects, not an error.
        auto answer = parse_rest::ReadQueryAnswer(className, response.body);
        if (auto* failure = std::get_if<parse_rest::Failure>(&answer))
          error = failure->reason;
        else
          found = std::move(std::get<std::vector<DataStoreObject>>(answer));
      }
    }
    if (stop.stop_requested() || !done)
      return;
    mainThread_->Post(
        [done = std::move(done), error = std::move(error), found = std::move(found)]() mutable {
          done(std::move(error), std::move(found));
        });
  });
}

}  // namespace pairpath::services

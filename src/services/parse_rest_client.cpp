#include "services/parse_rest_client.h"

#include <utility>

#include "engine/main_thread_queue.h"

namespace pairpath::services {

namespace {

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
  if (!configError_)
    configError_ = CheckKeys(config_);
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

std::variant<std::string, DataStoreError> ParseRestClient::Exchange(
    HttpExchange& exchange, std::stop_token stop, std::string method, std::string url,
    std::string body, const std::string& session, const std::string& requestId,
    bool* duplicate) const {
  if (configError_)
    return DataStoreError{*configError_};
  if (url.empty())
    return DataStoreError{"the request's class, field names or object id are not acceptable"};
  if (!session.empty() && !parse_rest::IsSessionToken(session))
    return DataStoreError{"the stored session token is damaged", true};
  HttpRequest request;
  request.method = std::move(method);
  request.url = std::move(url);
  request.body = std::move(body);
  request.loopback = endpoint_.loopback;
  request.headers = parse_rest::Headers(config_.appId, config_.clientKey, session, requestId);
  HttpResponse response = exchange.Perform(request, stop);
  if (!response.error.empty())
    return DataStoreError{response.error};
  if (response.status < 200 || response.status >= 300) {
    if (duplicate)
      *duplicate = parse_rest::IsDuplicateRequest(response.body);
    return parse_rest::Refusal(response.status, response.body);
  }
  return std::move(response.body);
}

std::variant<std::string, DataStoreError> ParseRestClient::LookUpCreated(
    HttpExchange& exchange, std::stop_token stop, const DataStoreObject& object,
    const std::string& session) const {
  auto answer =
      Exchange(exchange, stop, "GET", parse_rest::LookupUrl(endpoint_, object), {}, session);
  if (auto* refused = std::get_if<DataStoreError>(&answer))
    return std::move(*refused);
  auto read = parse_rest::ReadQueryAnswer(object.className, std::get<std::string>(answer));
  if (auto* failure = std::get_if<parse_rest::Failure>(&read))
    return DataStoreError{failure->reason};
  const auto& found = std::get<std::vector<DataStoreObject>>(read);
  return found.empty() ? std::string() : found.front().objectId;
}

void ParseRestClient::SignInAnonymouslyInBackground(std::string anonymousId, SignInDone done) {
  Enqueue([this, anonymousId = std::move(anonymousId), done = std::move(done)](
              HttpExchange& exchange, std::stop_token stop) mutable {
    std::optional<DataStoreError> error;
    DataStoreSession session;
    bool duplicate = false;
    auto signIn = [&] {
      return Exchange(exchange, stop, "POST", parse_rest::SignInUrl(endpoint_),
                      parse_rest::SignInBody(anonymousId), {}, parse_rest::NewRequestId(),
                      &duplicate);
    };
    auto answer = signIn();
    // Signing in again with the same anonymous id finds the same user, whatever the first try did.
    if (duplicate)
      answer = signIn();
    if (auto* refused = std::get_if<DataStoreError>(&answer)) {
      error = std::move(*refused);
    } else {
      auto read = parse_rest::ReadSignInAnswer(std::get<std::string>(answer));
      if (auto* failure = std::get_if<parse_rest::Failure>(&read))
        error = DataStoreError{failure->reason};
      else
        session = std::move(std::get<DataStoreSession>(read));
    }
    if (stop.stop_requested() || !done)
      return;
    mainThread_->Post(
        [done = std::move(done), error = std::move(error), session = std::move(session)]() mutable {
          done(std::move(error), std::move(session));
        });
  });
}

void ParseRestClient::SaveInBackground(DataStoreObject object, std::string session, SaveDone done) {
  Enqueue([this, object = std::move(object), session = std::move(session), done = std::move(done)](
              HttpExchange& exchange, std::stop_token stop) mutable {
    std::optional<DataStoreError> error;
    const bool create = object.objectId.empty();
    // An update sets whole field values, so a retried one does no harm; a create carries a
    // request id that the server applies once.
    bool duplicate = false;
    auto save = [&] {
      return Exchange(exchange, stop, create ? "POST" : "PUT",
                      parse_rest::SaveUrl(endpoint_, object), parse_rest::SaveBody(object), session,
                      create ? parse_rest::NewRequestId() : std::string(), &duplicate);
    };
    auto answer = save();
    std::string landed;  // the id of an earlier try's object, found after "duplicate request"
    if (create && duplicate) {
      auto found = LookUpCreated(exchange, stop, object, session);
      if (auto* failed = std::get_if<DataStoreError>(&found))
        answer = std::move(*failed);
      else if (std::get<std::string>(found).empty())
        answer = save();
      else
        landed = std::get<std::string>(found);
    }
    if (!landed.empty()) {
      object.objectId = landed;
    } else if (auto* refused = std::get_if<DataStoreError>(&answer)) {
      error = std::move(*refused);
    } else if (create) {
      auto id = parse_rest::ReadCreateAnswer(std::get<std::string>(answer));
      if (auto* failure = std::get_if<parse_rest::Failure>(&id))
        error = DataStoreError{failure->reason};
      else
        object.objectId = std::get<std::string>(id);
    }
    if (stop.stop_requested() || !done)
      return;
    mainThread_->Post(
        [done = std::move(done), error = std::move(error), object = std::move(object)]() mutable {
          done(std::move(error), std::move(object));
        });
  });
}

void ParseRestClient::FindEqualInBackground(std::string className, std::string field,
                                            std::string value, std::string session,
                                            QueryDone done) {
  Enqueue([this, className = std::move(className), field = std::move(field),
           value = std::move(value), session = std::move(session),
           done = std::move(done)](HttpExchange& exchange, std::stop_token stop) mutable {
    std::optional<DataStoreError> error;
    std::vector<DataStoreObject> found;
    auto answer = Exchange(exchange, stop, "GET",
                           parse_rest::QueryUrl(endpoint_, className, field, value), {}, session);
    if (auto* refused = std::get_if<DataStoreError>(&answer)) {
      error = std::move(*refused);
    } else {
      auto read = parse_rest::ReadQueryAnswer(className, std::get<std::string>(answer));
      if (auto* failure = std::get_if<parse_rest::Failure>(&read))
        error = DataStoreError{failure->reason};
      else
        found = std::move(std::get<std::vector<DataStoreObject>>(read));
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

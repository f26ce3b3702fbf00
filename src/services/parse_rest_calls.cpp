#include "services/parse_rest_calls.h"

#include <utility>

namespace pairpath::services::parse_rest {

Calls::Calls(std::variant<Endpoint, Failure> endpoint, std::string appId, std::string clientKey)
    : appId_(std::move(appId)), clientKey_(std::move(clientKey)) {
  if (auto* failure = std::get_if<Failure>(&endpoint))
    configError_ = failure->reason;
  else
    endpoint_ = std::get<Endpoint>(endpoint);
  if (configError_)
    return;
  if (appId_.empty())
    configError_ = "no backend application id is set";
  else if (!IsHeaderValue(appId_) || !IsHeaderValue(clientKey_))
    configError_ =
        "the backend application id or client key holds characters a header cannot carry";
}

Calls::Request Calls::Make(std::string method, std::string url, std::string body,
                           const std::string& session) const {
  if (configError_)
    return DataStoreError{*configError_};
  if (url.empty())
    return DataStoreError{"the request's class, field names or object id are not acceptable"};
  if (!session.empty() && !IsSessionToken(session))
    return DataStoreError{"the stored session token is damaged", true};
  HttpRequest request;
  request.method = std::move(method);
  request.url = std::move(url);
  request.body = std::move(body);
  request.loopback = endpoint_.loopback;
  request.headers = Headers(appId_, clientKey_, session);
  return request;
}

Calls::Request Calls::SignIn(const std::string& anonymousId) const {
  return Make("POST", SignInUrl(endpoint_), SignInBody(anonymousId), {});
}

Calls::Request Calls::Save(const DataStoreObject& object, const std::string& session) const {
  return Make(object.objectId.empty() ? "POST" : "PUT", SaveUrl(endpoint_, object),
              SaveBody(object), session);
}

Calls::Request Calls::Find(const std::string& className, const std::string& field,
                           const std::string& value, const std::string& session) const {
  return Make("GET", QueryUrl(endpoint_, className, field, value), {}, session);
}

std::optional<DataStoreError> Refused(const Answer& answer) {
  if (auto* refused = std::get_if<DataStoreError>(&answer))
    return *refused;
  const auto& response = std::get<HttpResponse>(answer);
  if (!response.error.empty())
    return DataStoreError{response.error};
  if (response.status < 200 || response.status >= 300)
    return Refusal(response.status, response.body);
  return std::nullopt;
}

SignInResult ReadSignIn(const Answer& answer) {
  SignInResult result;
  if ((result.error = Refused(answer)))
    return result;
  auto read = ReadSignInAnswer(std::get<HttpResponse>(answer).body);
  if (auto* failure = std::get_if<Failure>(&read))
    result.error = DataStoreError{failure->reason};
  else
    result.session = std::move(std::get<DataStoreSession>(read));
  return result;
}

SaveResult ReadSave(const Answer& answer, DataStoreObject sent) {
  SaveResult result{Refused(answer), std::move(sent)};
  if (result.error || !result.saved.objectId.empty())
    return result;
  auto id = ReadCreateAnswer(std::get<HttpResponse>(answer).body);
  if (auto* failure = std::get_if<Failure>(&id))
    result.error = DataStoreError{failure->reason};
  else
    result.saved.objectId = std::get<std::string>(id);
  return result;
}

FindResult ReadFind(const Answer& answer, const std::string& className) {
  FindResult result;
  if ((result.error = Refused(answer)))
    return result;
  auto read = ReadQueryAnswer(className, std::get<HttpResponse>(answer).body);
  if (auto* failure = std::get_if<Failure>(&read))
    result.error = DataStoreError{failure->reason};
  else
    result.found = std::move(std::get<std::vector<DataStoreObject>>(read));
  return result;
}

}  // namespace pairpath::services::parse_rest

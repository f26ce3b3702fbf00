/*
 * Turns sign-in, save and find operations into HTTP requests and reads the answers back into typed
 * results. The transport is not here: the caller passes a Send, and each answer comes back through
 * a callback, so a retry is simply another Carry started from inside that callback. Make builds
 * the requests, and a refusal it returns travels the same path as a backend answer, ending in one
 * of the Read functions. The callbacks of SignIn and Create use the Calls object again, so it must
 * live until `done` has been called.
 */
#include "services/parse_rest_calls.h"

#include <memory>
#include <utility>

namespace pairpath::services::parse_rest {

namespace {

// Sends the request, or hands on its refusal without sending.
void Carry(const Calls::Send& send, std::variant<HttpRequest, DataStoreError> request,
           std::function<void(Answer)> then) {
  // A refused request reaches `then` before Carry returns, so callers have one path for errors
  // found here and errors from the backend.
  if (auto* refused = std::get_if<DataStoreError>(&request))
    return then(std::move(*refused));
  send(std::move(std::get<HttpRequest>(request)), std::move(then));
}

}  // namespace

// A bad configuration does not throw. The first problem found is kept in configError_, and Make
// then answers every request with it.
Calls::Calls(std::variant<Endpoint, Failure> endpoint, std::string appId, std::string clientKey)
    : appId_(std::move(appId)), clientKey_(std::move(clientKey)) {
  if (auto* failure = std::get_if<Failure>(&endpoint))
    configError_ = failure->reason;
  else
    endpoint_ = std::get<Endpoint>(endpoint);
  if (configError_)
    return;
  // The application id is required, but an empty client key passes, because IsHeaderValue accepts
  // empty text.
  if (appId_.empty())
    configError_ = "no backend application id is set";
  else if (!IsHeaderValue(appId_) || !IsHeaderValue(clientKey_))
    configError_ =
        "the backend application id or client key holds characters a header cannot carry";
}

// Checks everything that can be refused locally before a request exists. The order matters:
// configError_ comes first because endpoint_ was never filled in when the endpoint check failed.
Calls::Request Calls::Make(std::string method, std::string url, std::string body,
                           const std::string& session, const std::string& requestId) const {
  if (configError_)
    return DataStoreError{*configError_};
  // An empty address is how QueryUrl, LookupUrl and SaveUrl report a name or id they do not
  // accept.
  if (url.empty())
    return DataStoreError{"the request's class, field names or object id are not acceptable"};
  // No session is allowed, as in SignIn. The `true` sets the same flag that Refusal sets for an
  // invalid session, so a damaged token and a rejected one look alike to the caller.
  if (!session.empty() && !IsSessionToken(session))
    return DataStoreError{"the stored session token is damaged", true};
  HttpRequest request;
  request.method = std::move(method);
  request.url = std::move(url);
  request.body = std::move(body);
  request.loopback = endpoint_.loopback;
  request.headers = Headers(appId_, clientKey_, session, requestId);
  return request;
}

void Calls::SignIn(const Send& send, std::string anonymousId,
                   std::function<void(SignInResult)> done) const {
  // A lambda rather than a finished request, so that each call draws a new request id while the
  // body keeps the same anonymous id.
  auto request = [this, anonymousId] {
    return Make("POST", SignInUrl(endpoint_), SignInBody(anonymousId), {}, NewRequestId());
  };
  Carry(send, request(), [send, request, done = std::move(done)](Answer answer) mutable {
    if (!IsDuplicate(answer))
      return done(ReadSignIn(answer));
    // The second answer is final: another duplicate reply is reported as an error by ReadSignIn
    // instead of starting a loop.
    Carry(send, request(), [done = std::move(done)](Answer again) { done(ReadSignIn(again)); });
  });
}

void Calls::Save(const Send& send, DataStoreObject object, std::string session,
                 std::function<void(SaveResult)> done) const {
  // Without an object id this is a create, which needs the duplicate handling in Create. With one
  // it is a PUT, sent without a request id.
  if (object.objectId.empty())
    return Create(send, std::move(object), std::move(session), false, std::move(done));
  // An update sets whole field values, so a retried one does no harm.
  auto request = Make("PUT", SaveUrl(endpoint_, object), SaveBody(object), session);
  Carry(send, std::move(request),
        [object = std::move(object), done = std::move(done)](Answer answer) mutable {
          done(ReadSave(answer, std::move(object)));
        });
}

// A create is tried at most twice. On a duplicate reply the object is looked up by its field
// values: if it is found, its id is adopted; if not, Create runs again with `retried` set and a
// new request id.
void Calls::Create(const Send& send, DataStoreObject object, std::string session, bool retried,
                   std::function<void(SaveResult)> done) const {
  auto request =
      Make("POST", SaveUrl(endpoint_, object), SaveBody(object), session, NewRequestId());
  Carry(send, std::move(request),
        [this, send, object = std::move(object), session = std::move(session), retried,
         done = std::move(done)](Answer answer) mutable {
          // With `retried` set, even a duplicate reply goes to ReadSave and becomes an error,
          // which ends the recursion.
          if (retried || !IsDuplicate(answer))
            return done(ReadSave(answer, std::move(object)));
          // An earlier try may have landed on an instance that died before it answered.
          auto lookup = Make("GET", LookupUrl(endpoint_, object), {}, session);
          // The lookup address was built on the line before because `object` and `session` are
          // moved into the callback here.
          Carry(send, std::move(lookup),
                [this, send, object = std::move(object), session = std::move(session),
                 done = std::move(done)](Answer found) mutable {
                  FindResult earlier = ReadFind(found, object.className);
                  // A failed lookup leaves it unknown whether the object exists, so the error is
                  // reported and nothing is created a second time.
                  if (earlier.error)
                    return done(SaveResult{std::move(earlier.error), std::move(object)});
                  if (earlier.found.empty())
                    return Create(send, std::move(object), std::move(session), true,
                                  std::move(done));
                  // Only the id is taken from the stored object; fields and owner stay as the
                  // caller sent them.
                  object.objectId = earlier.found.front().objectId;
                  done(SaveResult{std::nullopt, std::move(object)});
                });
        });
}

void Calls::Find(const Send& send, std::string className, std::string field, std::string value,
                 std::string session, std::function<void(FindResult)> done) const {
  auto request = Make("GET", QueryUrl(endpoint_, className, field, value), {}, session);
  Carry(send, std::move(request),
        [className = std::move(className), done = std::move(done)](Answer answer) {
          done(ReadFind(answer, className));
        });
}

// Covers three failures in turn: a request never sent, a transport error, and a status outside 200
// to 299. For example 201 passes, while 304 and 404 are refused. After an empty result the answer
// is certain to hold an HttpResponse, which the Read functions rely on.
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

// Needs a real backend reply: a local refusal or a transport error is no duplicate, nor is a 2xx
// answer, whatever code its body holds.
bool IsDuplicate(const Answer& answer) {
  const auto* response = std::get_if<HttpResponse>(&answer);
  return response && response->error.empty() &&
         (response->status < 200 || response->status >= 300) && IsDuplicateRequest(response->body);
}

SignInResult ReadSignIn(const Answer& answer) {
  SignInResult result;
  // The assignment is intended: it stores the error and tests whether there is one.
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
  // An update already has its id, so its answer body is not read. Only a create goes on to take
  // the new id from the body.
  if (result.error || !result.saved.objectId.empty())
    return result;
  auto id = ReadCreateAnswer(std::get<HttpResponse>(answer).body);
  if (auto* failure = std::get_if<Failure>(&id))
    result.error = DataStoreError{failure->reason};
  else
    result.saved.objectId = std::get<std::string>(id);
  return result;
}

// The class name comes from the caller because ReadQueryAnswer writes it into every object it
// builds.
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

#pragma once

// The play log's three requests on a Parse Server, free of any transport: what each sends, what
// follows which answer, and how the last answer reads. The libcurl client (native) and the fetch
// client (the browser) both run exactly these, so the two speak one protocol.

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "services/data_store_client.h"
#include "services/http_message.h"
#include "services/parse_rest_protocol.h"

namespace pairpath::services::parse_rest {

// What a transport brought back for a request, or the request's own refusal when it was never
// sent (settings not usable, a damaged session token, names not acceptable).
using Answer = std::variant<HttpResponse, DataStoreError>;

struct SignInResult {
  std::optional<DataStoreError> error;
  DataStoreSession session;
};

struct SaveResult {
  std::optional<DataStoreError> error;
  DataStoreObject saved;  // the object sent, with the id the backend gave a new one
};

struct FindResult {
  std::optional<DataStoreError> error;
  std::vector<DataStoreObject> found;
};

class Calls {
 public:
  // Carries one request and hands its answer to `then`: at once on the native worker, later from
  // the browser's event loop.
  using Send = std::function<void(HttpRequest request, std::function<void(Answer)> then)>;

  // The endpoint as CheckEndpoint found it and the keys as set; ConfigError says why they cannot
  // be used, and every call then ends at once with it.
  Calls(std::variant<Endpoint, Failure> endpoint, std::string appId, std::string clientKey);

  const std::optional<std::string>& ConfigError() const { return configError_; }

  // Each runs its requests through `send`, one after another, and ends with `done` exactly once.
  // A sign-in or create carries a request id, so a balancer's retry is applied once; a "duplicate
  // request" answer (an earlier try got through, or may have) is settled here: a sign-in is made
  // again (the same anonymous id finds the same user), a create looks for the object it made and
  // is made again only when there is none.
  void SignIn(const Send& send, std::string anonymousId,
              std::function<void(SignInResult)> done) const;
  void Save(const Send& send, DataStoreObject object, std::string session,
            std::function<void(SaveResult)> done) const;
  void Find(const Send& send, std::string className, std::string field, std::string value,
            std::string session, std::function<void(FindResult)> done) const;

 private:
  using Request = std::variant<HttpRequest, DataStoreError>;
  Request Make(std::string method, std::string url, std::string body, const std::string& session,
               const std::string& requestId = {}) const;
  void Create(const Send& send, DataStoreObject object, std::string session, bool retried,
              std::function<void(SaveResult)> done) const;

  Endpoint endpoint_;
  std::string appId_;
  std::string clientKey_;
  std::optional<std::string> configError_;
};

// The error a client reports: the request's refusal, the transport's failure, or an answer
// without a 2xx status.
std::optional<DataStoreError> Refused(const Answer& answer);
// The backend said "duplicate request".
bool IsDuplicate(const Answer& answer);

SignInResult ReadSignIn(const Answer& answer);
SaveResult ReadSave(const Answer& answer, DataStoreObject sent);
FindResult ReadFind(const Answer& answer, const std::string& className);

}  // namespace pairpath::services::parse_rest

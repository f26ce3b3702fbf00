#pragma once

// The play log's three requests on a Parse Server, free of any transport: what each sends and
// how its answer reads. The libcurl client (native) and the fetch client (the browser) both carry
// exactly these, so the two speak one protocol.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "services/data_store_client.h"
#include "services/http_message.h"
#include "services/parse_rest_protocol.h"

namespace pairpath::services::parse_rest {

class Calls {
 public:
  // The endpoint as CheckEndpoint found it and the keys as set; ConfigError says why they cannot
  // be used, and every request then fails at once with it.
  Calls(std::variant<Endpoint, Failure> endpoint, std::string appId, std::string clientKey);

  const std::optional<std::string>& ConfigError() const { return configError_; }

  using Request = std::variant<HttpRequest, DataStoreError>;
  Request SignIn(const std::string& anonymousId) const;
  Request Save(const DataStoreObject& object, const std::string& session) const;
  Request Find(const std::string& className, const std::string& field, const std::string& value,
               const std::string& session) const;

 private:
  Request Make(std::string method, std::string url, std::string body,
               const std::string& session) const;

  Endpoint endpoint_;
  std::string appId_;
  std::string clientKey_;
  std::optional<std::string> configError_;
};

// What a transport brought back for a request, or the request's own refusal when it was never
// sent (Calls gave an error instead of a request).
using Answer = std::variant<HttpResponse, DataStoreError>;

// The error a client reports: the request's refusal, the transport's failure, or an answer
// without a 2xx status.
std::optional<DataStoreError> Refused(const Answer& answer);

struct SignInResult {
  std::optional<DataStoreError> error;
  DataStoreSession session;
};
SignInResult ReadSignIn(const Answer& answer);

struct SaveResult {
  std::optional<DataStoreError> error;
  DataStoreObject saved;  // the object sent, with the id the backend gave a new one
};
SaveResult ReadSave(const Answer& answer, DataStoreObject sent);

struct FindResult {
  std::optional<DataStoreError> error;
  std::vector<DataStoreObject> found;
};
FindResult ReadFind(const Answer& answer, const std::string& className);

}  // namespace pairpath::services::parse_rest

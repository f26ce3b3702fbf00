#pragma once

// The Parse Server REST protocol as text: which endpoints are allowed, the request URLs, headers
// and bodies, the anonymous sign-in, and the reading of answers. No I/O here, so every rule can be
// checked on its own and any transport (libcurl natively, the browser's fetch) can carry them.
// CheckEndpoint takes the address apart with the platform's own URL parser (libcurl's natively,
// the browser's on the page) and then applies CheckEndpointParts, the same rules on both.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "services/data_store_client.h"

namespace pairpath::services::parse_rest {

// A response body longer than this is refused unread.
inline constexpr std::size_t kMaxResponseBytes = 64 * 1024;

// Why an address or an answer was not usable; short, and never holding a key.
struct Failure {
  std::string reason;
};

// The endpoint after its check: scheme and host folded to lower case, no trailing '/'.
struct Endpoint {
  std::string base;  // e.g. https://example.org/parse
  bool loopback = false;
};

// Only http and https; plain http only to a loopback host (127.0.0.0/8, ::1, localhost), since
// the keys travel in the headers. No user name, password, query or fragment in the address.
// The error names the reason, never the address itself.
std::variant<Endpoint, Failure> CheckEndpoint(std::string_view url);

// An address as a URL parser took it apart.
struct UrlParts {
  std::string scheme;        // lower case, without ':'
  std::string host;          // an IPv6 address in brackets
  bool credentials = false;  // a user name, password or login options
  bool query = false;        // a query or a fragment
  std::string whole;         // the address as the parser writes it back
};
// The rules above on a parsed address (nothing: the parser refused it).
std::variant<Endpoint, Failure> CheckEndpointParts(const std::optional<UrlParts>& parts);
// 127.0.0.0/8, [::1] or localhost.
bool IsLoopbackHost(const std::string& host);

// What the backend hands out as an object id; anything else never reaches a request path.
bool IsObjectId(std::string_view id);
// A class or field name of our own choosing: a letter, then letters, digits or '_'. Names the
// backend keeps for itself (objectId, createdAt, updatedAt, ACL) are not field names.
bool IsClassName(std::string_view name);
bool IsFieldName(std::string_view name);
// Header values go out verbatim, so they must be printable ASCII without line breaks.
bool IsHeaderValue(std::string_view value);

// The headers of every request: the application id and client key, the session token when there
// is one, and the request id when there is one (a create or sign-in carries one, so that the
// server applies it once however often a balancer retries it). Values are checked by
// IsHeaderValue before they get here.
std::vector<std::string> Headers(std::string_view appId, std::string_view clientKey,
                                 std::string_view session, std::string_view requestId = {});
// A fresh request id: 128 random bits as 32 lowercase hex digits.
std::string NewRequestId();
// A session token as the backend hands it out: printable, no spaces, not too long.
bool IsSessionToken(std::string_view token);

// POST <base>/users with {"authData":{"anonymous":{"id":<id>}}}: signs in the anonymous user of
// that id, making it at the first call.
std::string SignInUrl(const Endpoint& endpoint);
std::string SignInBody(std::string_view anonymousId);
// The answer of a sign-in: the user's object id and its session token.
std::variant<DataStoreSession, Failure> ReadSignInAnswer(std::string_view body);

// GET <base>/classes/<class>?where={"<field>":"<value>"}&order=createdAt, with `where` written
// by the JSON library and URL-encoded, so no value can change the query. Empty when a name is
// not acceptable.
std::string QueryUrl(const Endpoint& endpoint, std::string_view className, std::string_view field,
                     std::string_view value);
// GET <base>/classes/<class>?where={every field of the object}&order=createdAt&limit=1: the object
// if a create of it landed. Empty when a name is not acceptable.
std::string LookupUrl(const Endpoint& endpoint, const DataStoreObject& object);
// POST <base>/classes/<class>, or PUT <base>/classes/<class>/<objectId> when the id is set. Empty
// when a name or the id is not acceptable.
std::string SaveUrl(const Endpoint& endpoint, const DataStoreObject& object);
// The object's fields as a JSON object of strings; bytes that are not UTF-8 are replaced. A new
// object with an owner gets an ACL that lets the owner alone read and write it.
std::string SaveBody(const DataStoreObject& object);

// The answer of a query: the found objects in the backend's order, or why the answer was not
// usable. `results` must be an array of objects that each carry a valid objectId; a field that
// is not text is left out, so it reads as empty. An object whose ACL lets exactly one user read
// and write it has that user as its owner.
std::variant<std::vector<DataStoreObject>, Failure> ReadQueryAnswer(std::string_view className,
                                                                    std::string_view body);
// The answer of a save: the object id the backend gave a new object, or why it was not usable.
std::variant<std::string, Failure> ReadCreateAnswer(std::string_view body);
// A short reason for a refused request: the status and the backend's own error text (cut and
// reduced to printable characters).
std::string RefusalText(long status, std::string_view body);
// The backend's "invalid session token" (code 209): the session expired or was revoked.
bool IsInvalidSession(std::string_view body);
// The backend's "duplicate request" (code 159): a request of this id got past the server's check
// before, on a try the balancer gave up on, so it may or may not have been applied.
bool IsDuplicateRequest(std::string_view body);
// A refused request as an error: RefusalText, and whether signing in again may help.
DataStoreError Refusal(long status, std::string_view body);

}  // namespace pairpath::services::parse_rest

/*
 * Reads play-log records from a Parse Server over its REST interface and hands them one by one to
 * a callback. The settings are checked first, then one request fetches the record count and
 * further requests fetch pages. Each page's condition names the last objectId of the page before,
 * so the cursor lives in the client and the pages have to be read in sequence. Transport failures,
 * refusals and unusable answers all end the read as a BackendError.
 */
#include "log_report_backend.h"

#include <fmt/format.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <stop_token>
#include <variant>

#include "log_report_source.h"
#include "services/http_exchange.h"
#include "services/parse_rest_protocol.h"

namespace pairpath::dev {

namespace {

using nlohmann::json;

constexpr const char* kClassName = "StageClear";
// A page of 1000 records is under 1 MB; room for records that are far longer than the game's.
constexpr size_t kMaxPageBytes = size_t{64} << 20;

// Builds the JSON condition of a query; entries in one object must all hold. With afterId "abc"
// and no time it is {"objectId":{"$gt":"abc"}}, and with nothing set it is {} unless forCount is
// true.
std::string Where(std::string_view sinceIso, std::string_view afterId, bool forCount = false) {
  json where = json::object();
  if (!afterId.empty())
    where["objectId"] = {{"$gt", std::string(afterId)}};
  else if (forCount)
    // Parse Server on PostgreSQL answers a count without a condition from the table statistics,
    // which may say 0 for a full table; any condition makes it count.
    where["objectId"] = {{"$exists", true}};
  if (!sinceIso.empty())
    where["updatedAt"] = {{"$gte", {{"__type", "Date"}, {"iso", std::string(sinceIso)}}}};
  return where.dump();
}

// The checks go from the transport inwards: a transport error is reported before the status is
// looked at, and 401 and 403 come before the general range check so that their message can point
// at the key.
json ReadAnswer(const services::HttpResponse& response) {
  if (!response.error.empty())
    throw BackendError(response.error);
  if (response.status == 401 || response.status == 403)
    throw BackendError(services::parse_rest::RefusalText(response.status, response.body) +
                       " (is PAIRPATH_BACKEND_MASTER_KEY the backend's master key, and may this "
                       "machine use it?)");
  if (response.status < 200 || response.status >= 300)
    throw BackendError(services::parse_rest::RefusalText(response.status, response.body));
  // With exceptions turned off, a broken body comes back as a discarded value, which the next
  // check turns into a BackendError like every other failure here.
  json answer = json::parse(response.body, nullptr, false);
  if (answer.is_discarded() || !answer.is_object())
    throw BackendError("the backend's answer is not a JSON object");
  return answer;
}

}  // namespace

// Works on bytes, so a multi-byte character becomes several escapes. The unsigned type keeps bytes
// from 0x80 up at two hex digits: '{' becomes %7B and 0xC3 becomes %C3.
std::string EncodeQueryValue(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~')
      out += static_cast<char>(c);
    else
      out += fmt::format("%{:02X}", c);
  }
  return out;
}

std::string CountUrl(std::string_view base, std::string_view sinceIso) {
  return fmt::format("{}/classes/{}?where={}&count=1&limit=0", base, kClassName,
                     EncodeQueryValue(Where(sinceIso, {}, true)));
}

// The order by objectId is what makes "greater than the last id" a valid cursor. The paging also
// needs objectId in each result, which Parse Server returns although keys does not list it.
std::string PageUrl(std::string_view base, std::string_view sinceIso, std::string_view afterId,
                    int32_t pageSize) {
  return fmt::format(
      "{}/classes/{}?where={}&order=objectId&limit={}&keys=UserId,Stage,Shop,updatedAt", base,
      kClassName, EncodeQueryValue(Where(sinceIso, afterId)), pageSize);
}

// Records reach onRecord while later pages are still to come, so a BackendError can follow after
// some were delivered; a caller must then treat what it gathered as incomplete.
void ReadBackendRecords(const BackendReadConfig& config,
                        const std::function<void(const PlayLogRecord&)>& onRecord,
                        const std::function<void(int64_t read, int64_t total)>& progress) {
  namespace rest = services::parse_rest;
  if (config.masterKey.empty())
    throw BackendError("no master key: set PAIRPATH_BACKEND_MASTER_KEY");
  if (!rest::IsHeaderValue(config.masterKey) || !rest::IsHeaderValue(config.appId))
    throw BackendError("the application id or master key holds characters a header cannot carry");
  if (config.pageSize < 1)
    throw BackendError("the page size must be at least 1");
  if (!services::HttpExchange::InitLibrary())
    throw BackendError("the network library (libcurl) cannot be opened");
  const auto checked = rest::CheckEndpoint(config.endpoint);
  if (const auto* failure = std::get_if<rest::Failure>(&checked))
    throw BackendError(failure->reason);
  const rest::Endpoint& endpoint = std::get<rest::Endpoint>(checked);

  services::HttpExchange exchange(std::chrono::seconds(5), std::chrono::seconds(60), kMaxPageBytes);
  // Perform takes a stop token; nothing requests a stop on this source, so a request is not
  // cancelled from here.
  std::stop_source never;
  auto get = [&](std::string url) {
    services::HttpRequest request;
    request.method = "GET";
    request.url = std::move(url);
    request.loopback = endpoint.loopback;
    request.headers = {"X-Parse-Application-Id: " + config.appId,
                       "X-Parse-Master-Key: " + config.masterKey};
    return ReadAnswer(exchange.Perform(request, never.get_token()));
  };

  const json counted = get(CountUrl(endpoint.base, config.sinceIso));
  auto count = counted.find("count");
  if (count == counted.end() || !count->is_number_integer())
    throw BackendError("the backend's answer has no record count");
  const int64_t total = count->get<int64_t>();

  int64_t read = 0;
  std::string after;
  // With 2500 records and full pages of 1000, the pages hold 1000, 1000, 500 and 0 records, so
  // four page requests follow the count.
  for (;;) {
    const json page = get(PageUrl(endpoint.base, config.sinceIso, after, config.pageSize));
    auto results = page.find("results");
    if (results == page.end() || !results->is_array())
      throw BackendError("the backend's answer has no list of results");
    // Only an empty page ends the read: a server whose own limit is below the page size hands
    // out shorter pages that are not the last.
    if (results->empty()) {
      // Records created after the count can push read past total; the larger of the two keeps the
      // progress from showing more than the whole.
      if (progress)
        progress(read, std::max(total, read));
      return;
    }
    const std::string before = after;
    for (const json& item : *results) {
      // The id is checked before the record is used, because it becomes part of the next page's
      // condition. The test for an object has to come first, since only objects can be searched by
      // key.
      auto id = item.is_object() ? item.find("objectId") : item.end();
      if (!item.is_object() || id == item.end() || !id->is_string() ||
          !rest::IsObjectId(id->get_ref<const std::string&>()))
        throw BackendError("the backend's answer holds a result without a valid objectId");
      // Overwritten for each result, so after the loop it holds the page's last id, the cursor for
      // the next request.
      after = id->get<std::string>();
      onRecord(RecordFromJson(item));
      ++read;
    }
    // The database's own order decides what comes after an id; a page that does not move on
    // would be read again and again.
    if (after == before)
      throw BackendError("the backend hands out the same page again");
    if (progress)
      progress(read, std::max(total, read));
  }
}

}  // namespace pairpath::dev

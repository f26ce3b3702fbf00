#pragma once

// Every "StageClear" record of a Parse Server, read page by page with the master key. The master
// key comes from the caller (the environment), travels only in a header and appears in no
// address, message or log line.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "log_report_records.h"

namespace pairpath::dev {

// The backend could not be reached, refused the key or answered something unusable.
class BackendError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct BackendReadConfig {
  std::string endpoint;  // as for the game: https, or http to this machine
  std::string appId;
  std::string masterKey;
  std::string sinceIso;  // only records updated at or after this time, when set
  int32_t pageSize = 1000;
};

// Pages are taken in objectId order, each after the last id of the one before (in the
// database's own order), so records created meanwhile neither shift a page nor repeat. `progress`
// gets the records read so far and the total the backend counted at the start. Throws BackendError.
void ReadBackendRecords(const BackendReadConfig& config,
                        const std::function<void(const PlayLogRecord&)>& onRecord,
                        const std::function<void(int64_t read, int64_t total)>& progress);

// The addresses, for the tests. `base` is the checked endpoint without a trailing '/'.
std::string CountUrl(std::string_view base, std::string_view sinceIso);
std::string PageUrl(std::string_view base, std::string_view sinceIso, std::string_view afterId,
                    int32_t pageSize);
// Percent-encodes everything but RFC 3986's unreserved characters.
std::string EncodeQueryValue(std::string_view text);

}  // namespace pairpath::dev

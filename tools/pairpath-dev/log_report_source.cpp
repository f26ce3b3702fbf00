/*
 * Feeds a file of JSON lines into a LogTally. The file is read whole, then cut into lines; each
 * one that is not blank becomes a PlayLogRecord for the tally, is dropped by the date filter, or
 * is noted as unreadable.
 */
#include "log_report_source.h"

#include <stdexcept>
#include <string_view>

#include "base/data_folder.h"

namespace pairpath::dev {

namespace {

std::optional<std::string> TextField(const nlohmann::json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_string())
    return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

// A missing user id, stage or shop stays distinct from an empty one, because LogTally::Add reports
// a missing "Stage" or "Shop" but accepts an empty one.
PlayLogRecord RecordFromJson(const nlohmann::json& object) {
  PlayLogRecord record;
  record.objectId = TextField(object, "objectId").value_or("");
  record.userId = TextField(object, "UserId");
  record.stage = TextField(object, "Stage");
  record.shop = TextField(object, "Shop");
  record.updatedAt = TextField(object, "updatedAt").value_or("");
  return record;
}

void ReadRecordsFile(const std::filesystem::path& path, const std::string& sinceIso,
                     LogTally& tally) {
  std::string error;
  const std::optional<std::string> text = ReadWholeFile(path, &error);
  if (!text)
    throw std::runtime_error(error);
  std::string_view rest = *text;
  for (size_t lineNumber = 1; !rest.empty(); ++lineNumber) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos)
      continue;
    // With exceptions turned off, a syntax error gives a discarded value, so one bad line does not
    // end the run.
    const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
      tally.AddUnreadable("line " + std::to_string(lineNumber), "not a JSON object");
      continue;
    }
    PlayLogRecord record = RecordFromJson(object);
    // A record without "updatedAt" compares as empty text and is left out whenever a filter is
    // set.
    if (!sinceIso.empty() && record.updatedAt < sinceIso)
      continue;
    if (record.objectId.empty())
      record.objectId = "line " + std::to_string(lineNumber);
    tally.Add(record);
  }
}

}  // namespace pairpath::dev

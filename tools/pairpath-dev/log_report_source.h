#pragma once

// Records read from a records file: one JSON object per line, as `scripts/backend.sh records`
// prints them ({"UserId":…,"Stage":…,"Shop":…,"updatedAt":…}; "objectId" when known).

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "log_report_tally.h"

namespace pairpath::dev {

// The record's fields that are text; anything else reads as missing.
PlayLogRecord RecordFromJson(const nlohmann::json& object);

// Adds every line's record to `tally`; a line that is not a JSON object is a malformed record.
// With `sinceIso` set, only records whose "updatedAt" is at or after it count. Throws
// std::runtime_error when the file cannot be read.
void ReadRecordsFile(const std::filesystem::path& path, const std::string& sinceIso,
                     LogTally& tally);

}  // namespace pairpath::dev

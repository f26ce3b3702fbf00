#pragma once

// The report's two outputs from a finished tally: the stage table as CSV (LogTally::StagesCsv)
// and one self-contained page with the charts.

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "log_report_tally.h"

namespace pairpath::dev {

// The generator's score of every shipped stage, per mode (GameMode order); -1 where the scoring
// search reaches its node limit.
using StageScores = std::array<std::vector<float>, kGameModeCount>;
StageScores ScoreShippedStages(int jobs);

struct BackgroundEntry {
  int32_t id = 0;
  std::string name;
  int32_t price = 0;
};

struct ReportContext {
  std::string source;       // where the records came from, as the page names it (never a key)
  std::string since;        // the --since filter as given, or empty
  std::string generatedAt;  // when the report was made
  int64_t minEvents = 10;   // a stage's give-up rate counts from this many events
  std::vector<BackgroundEntry> backgrounds;
};

// The page's data: totals, per-mode events, rates against scores and the funnel, the top ten,
// the shop and the malformed records.
nlohmann::ordered_json ReportData(const LogTally& tally, const StageScores& scores,
                                  const ReportContext& context);

// The page: the template with the data, the chart library and the page's script put in. Throws
// when a script would end its own element early.
std::string ReportHtml(const nlohmann::ordered_json& data);

// Text for inside a <script> element: JSON with every '<' written as an escape, so no value can
// close the element; bytes that are not UTF-8 replaced.
std::string JsonForScript(const nlohmann::ordered_json& data);

}  // namespace pairpath::dev

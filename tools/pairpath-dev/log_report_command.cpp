// log-report: what the play log says about every stage, as a table and as a page of charts.
#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/back_ground_data.h"
#include "app/build_settings.h"
#include "base/data_folder.h"
#include "commands.h"
#include "input.h"
#include "log_report_backend.h"
#include "log_report_page.h"
#include "log_report_source.h"
#include "stages/stage_data.h"

namespace pairpath::dev {

namespace {

using Clock = std::chrono::steady_clock;

// Option values as CLI11 fills them in; the initial values double as the defaults shown in the
// help. A non-empty records field selects the file instead of the backend, and pageSize then has
// no effect on the reading.
struct LogReportArgs {
  std::string out;
  std::string since;
  std::string records;
  int64_t minEvents = 10;
  int32_t pageSize = 1000;
};

// Sizes are indexed by the mode's number, the same index the tally and the scores use, so the
// modes must stay numbered from 0 to kGameModeCount - 1.
StageTableSizes ShippedTableSizes() {
  StageTableSizes sizes{};
  for (int m = 0; m < kGameModeCount; ++m)
    sizes[m] = static_cast<int32_t>(StageData::Data(static_cast<GameMode>(m))->size());
  return sizes;
}

std::vector<BackgroundEntry> ShopBackgrounds() {
  std::vector<BackgroundEntry> entries;
  for (const BackGroundData::Data& data : BackGroundTable().DataList)
    entries.push_back({data.id, data.nameNotJp, data.needTicket});
  return entries;
}

// One progress line a second at most, and the last one always.
class ProgressLine {
 public:
  void Show(int64_t read, int64_t total) {
    const Clock::time_point now = Clock::now();
    // An unchanged count is skipped first, which also drops the closing call that repeats the last
    // page's number. Below the total the one-second limit applies; once read reaches the total the
    // line is printed at once. If 1000 of 2500 was just shown, a quick 2000 is dropped but 2500
    // appears.
    if (read == shownRead_ || (read < total && now - shown_ < std::chrono::seconds(1)))
      return;
    shown_ = now;
    shownRead_ = read;
    std::cerr << fmt::format("log-report: read {} of {} records\n", read, total);
  }

 private:
  Clock::time_point shown_{};
  // Starts at a value no count can have, so a first count of 0 is not taken for a repeat.
  int64_t shownRead_ = -1;
};

// Gives "1 record" but "0 records" and "2 records"; it suits only nouns whose plural adds an s.
std::string Counted(int64_t n, const char* thing) {
  return fmt::format("{} {}{}", n, thing, n == 1 ? "" : "s");
}

void WriteOutput(const std::filesystem::path& path, const std::string& text) {
  std::string error;
  if (!ReplaceFile(path, text, &error))
    throw std::runtime_error(error);
}

// Options are checked before anything is read, and the output is written after all reading and
// scoring is done, so a failed read leaves earlier output files as they were. The two files are
// replaced one after the other: an error while building or writing the page comes after the new
// stages.csv is in place.
void LogReport(const LogReportArgs& args) {
  std::string sinceIso;
  // The normalized time is used for filtering, while the report shows the text as the user typed
  // it.
  if (!args.since.empty()) {
    const auto parsed = ParseSinceDate(args.since);
    if (!parsed)
      throw InputError(fmt::format(
          "--since {}: not a date (YYYY-MM-DD, or YYYY-MM-DDTHH:MM[:SS] in UTC)", args.since));
    sinceIso = *parsed;
  }
  if (args.minEvents < 1)
    throw InputError("--min-events must be at least 1");
  if (args.pageSize < 1 || args.pageSize > 10000)
    throw InputError("--page-size must be between 1 and 10000");

  const std::vector<BackgroundEntry> backgrounds = ShopBackgrounds();
  // The background count sets how many shop entries the tally covers; the report later uses
  // background ids as indexes below that count.
  LogTally tally(ShippedTableSizes(), static_cast<int32_t>(backgrounds.size()));
  ReportContext context;
  context.since = args.since;
  context.minEvents = args.minEvents;
  context.backgrounds = backgrounds;

  if (!args.records.empty()) {
    // Just the file name goes into the report, not the folder it was read from.
    context.source = "the records file " + std::filesystem::path(args.records).filename().string();
    ReadRecordsFile(args.records, sinceIso, tally);
  } else {
    BackendReadConfig config;
    config.endpoint = BuildSettings::BackendEndpoint();
    config.appId = BuildSettings::BackendAppId();
    // A missing variable gives a null pointer, which a string must not be built from. The key then
    // stays empty and ReadBackendRecords refuses to start.
    if (const char* key = std::getenv("PAIRPATH_BACKEND_MASTER_KEY"))
      config.masterKey = key;
    config.sinceIso = sinceIso;
    config.pageSize = args.pageSize;
    if (config.endpoint.empty())
      throw BackendError("no backend is set (PAIRPATH_BACKEND_ENDPOINT)");
    context.source = "the backend at " + config.endpoint;
    ProgressLine progress;
    ReadBackendRecords(
        config, [&](const PlayLogRecord& record) { tally.Add(record); },
        [&](int64_t read, int64_t total) { progress.Show(read, total); });
  }

  // All three tables take about 40 ms on one core; a few threads are plenty.
  const StageScores scores =
      ScoreShippedStages(static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)));
  // The time is taken after reading and scoring, cut down to the whole minute; system_clock counts
  // in UTC, as the label says.
  context.generatedAt =
      fmt::format("{:%Y-%m-%d %H:%M} UTC",
                  std::chrono::floor<std::chrono::minutes>(std::chrono::system_clock::now()));

  const std::filesystem::path out(args.out);
  WriteOutput(out / "stages.csv", tally.StagesCsv());
  WriteOutput(out / "report.html", ReportHtml(ReportData(tally, scores, context)));
  // The closing summary goes to stderr like the progress lines.
  std::cerr << fmt::format(
      "log-report: {} of {}, {}, {} skipped, {}; wrote {} and {}\n",
      Counted(tally.Records(), "record"), Counted(tally.Installations().size(), "installation"),
      Counted(tally.Events(), "stage event"), Counted(tally.CutFirstEvents(), "cut first event"),
      Counted(tally.MalformedCount(), "malformed record"), (out / "stages.csv").string(),
      (out / "report.html").string());
}

}  // namespace

// CLI11 keeps references to the option fields and runs the callback during parsing, after this
// function has returned. The callback's copy of the shared pointer keeps the fields alive until
// then; a local struct would leave those references dangling.
void RegisterLogReportCommands(CLI::App& app) {
  auto args = std::make_shared<LogReportArgs>();
  CLI::App* report = app.add_subcommand(
      "log-report",
      "read every play-log record with the master key (PAIRPATH_BACKEND_MASTER_KEY; endpoint and "
      "app id as for send-log) and write DIR/stages.csv and DIR/report.html");
  report->add_option("--out", args->out, "folder to write stages.csv and report.html to")
      ->required();
  report->add_option("--since", args->since,
                     "only records updated at or after DATE (YYYY-MM-DD[THH:MM[:SS]], UTC)");
  report->add_option("--records", args->records,
                     "read the records from this file (one JSON object per line, as "
                     "scripts/backend.sh records prints them) instead of the backend");
  report
      ->add_option("--min-events", args->minEvents,
                   "events a stage needs before its give-up rate is charted and ranked")
      ->capture_default_str();
  report->add_option("--page-size", args->pageSize, "records asked for per request")
      ->capture_default_str();
  report->callback([args] { LogReport(*args); });
}

}  // namespace pairpath::dev

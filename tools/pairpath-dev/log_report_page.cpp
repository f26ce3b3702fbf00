/*
 * Turns a finished tally and the stage scores into the data of the log report and the HTML page
 * that shows it. ScoreShippedStages computes the scores on several threads; ReportData then joins
 * them with the tally into one JSON value with a part per mode, a ranking, the shop figures and
 * the malformed records. ReportHtml puts that JSON and two embedded scripts into a page template.
 * Modes, stages and backgrounds are all addressed by index, and a negative score means that a
 * stage has none.
 */
#include "log_report_page.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "embedded/pp_chart_js.h"
#include "embedded/pp_log_report_js.h"
#include "embedded/pp_log_report_page.h"
#include "stages/create_stage_manager.h"
#include "stages/parallel_for.h"
#include "stages/stage_data.h"

namespace pairpath::dev {

namespace {

using nlohmann::ordered_json;

const char* ModeName(GameMode mode) {
  switch (mode) {
    case GameMode::normal66:
      return "6×6";
    case GameMode::normal88:
      return "8×8";
    case GameMode::block77:
      return "7×7 with blocks";
  }
  return "";
}

// A stage without events gets 0 instead of 0/0, whose NaN JSON cannot hold. 3 give-ups in 12
// events give 0.25.
double GiveUpRate(const StageCounts& c) {
  return c.Total() == 0 ? 0.0 : static_cast<double>(c.GiveUps()) / static_cast<double>(c.Total());
}

// The tally may hold stages the score table does not reach; they count as having no score.
float ScoreOf(const StageScores& scores, int mode, size_t stage) {
  return stage < scores[mode].size() ? scores[mode][stage] : -1.0f;
}

// A two-decimal score as JSON (a float's own digits would show 325.359985).
double Rounded(float score) {
  // 325.359985 becomes 32536 after scaling and rounding, then 325.36. Any negative input comes out
  // as exactly -1, the mark for no score.
  return score < 0 ? -1.0
                   : static_cast<double>(std::lround(static_cast<double>(score) * 100)) / 100;
}

// Collects the figures of one mode. The lists run from stage 0 to the highest stage with an event,
// so a position in them is the stage number; without events highest stays -1 and the lists are
// empty.
ordered_json ModeData(const LogTally& tally, const StageScores& scores, int m, int64_t minEvents) {
  const GameMode mode = static_cast<GameMode>(m);
  const std::vector<StageCounts>& stages = tally.Stages(mode);
  int32_t highest = -1;
  int64_t events = 0;
  int32_t named = 0;
  for (size_t s = 0; s < stages.size(); ++s) {
    if (stages[s].Total() > 0) {
      highest = static_cast<int32_t>(s);
      events += stages[s].Total();
      ++named;
    }
  }
  ordered_json counts = ordered_json::array();
  ordered_json rates = ordered_json::array();
  // Stages without events below the highest one still get their zeros in counts, since leaving
  // them out would shift the later stages.
  for (int32_t s = 0; s <= highest; ++s) {
    const StageCounts& c = stages[static_cast<size_t>(s)];
    counts.push_back({c.byKind[0], c.byKind[1], c.byKind[2], c.byKind[3]});
    const float score = ScoreOf(scores, m, static_cast<size_t>(s));
    // A rate needs enough events to mean something and a score to be plotted against, so this list
    // can have gaps and each entry carries its stage number.
    if (c.Total() >= minEvents && score >= 0)
      rates.push_back({{"stage", s},
                       {"events", c.Total()},
                       {"rate", GiveUpRate(c)},
                       {"score", Rounded(score)}});
  }
  // Installations that got at least as far as each stage.
  std::vector<int64_t> furthest(static_cast<size_t>(highest + 1), 0);
  // First counts the installations whose furthest stage is exactly this one. The index relies on
  // the tally having counted an event at that stage, so that it does not lie above highest.
  for (const auto& [key, installation] : tally.Installations()) {
    if (installation.furthest[m] >= 0)
      ++furthest[static_cast<size_t>(installation.furthest[m])];
  }
  std::vector<int64_t> funnel(furthest.size(), 0);
  int64_t running = 0;
  // Sums from the last stage down, because whoever reached a later stage also counts for the
  // earlier ones: furthest counts of 1, 0, 2 become a funnel of 3, 2, 2. The condition decrements
  // before the body runs, so the unsigned index stops after 0.
  for (size_t s = furthest.size(); s-- > 0;) {
    running += furthest[s];
    funnel[s] = running;
  }
  return {{"tag", GetTypeTag(mode)},
          {"name", ModeName(mode)},
          {"stages", tally.StageCountsOfTables()[m]},
          {"stagesNamed", named},
          {"events", events},
          {"counts", std::move(counts)},
          {"rates", std::move(rates)},
          {"funnel", funnel}};
}

// Ranks stages of all modes together by give-up rate. Unlike the rates of ModeData, a stage
// without a score is kept and shown with -1. The entries point into the tally, which must not
// change while they are in use.
ordered_json TopTen(const LogTally& tally, const StageScores& scores, int64_t minEvents) {
  struct Entry {
    int mode;
    size_t stage;
    const StageCounts* counts;
  };
  std::vector<Entry> entries;
  for (int m = 0; m < kGameModeCount; ++m) {
    const auto& stages = tally.Stages(static_cast<GameMode>(m));
    for (size_t s = 0; s < stages.size(); ++s) {
      if (stages[s].Total() > 0 && stages[s].Total() >= minEvents)
        entries.push_back({m, s, &stages[s]});
    }
  }
  // Highest rate first; of equal rates the better-known stage; then game order.
  auto before = [](const Entry& a, const Entry& b) {
    // Compares the two rates by cross-multiplying, which avoids rounding and a division. For 3 of
    // 12 against 2 of 9 it compares 27 with 24, so the first stage ranks higher; equal rates give
    // exactly equal products and reach the tie-breaks.
    const int64_t left = a.counts->GiveUps() * b.counts->Total();
    const int64_t right = b.counts->GiveUps() * a.counts->Total();
    if (left != right)
      return left > right;
    if (a.counts->Total() != b.counts->Total())
      return a.counts->Total() > b.counts->Total();
    return a.mode != b.mode ? a.mode < b.mode : a.stage < b.stage;
  };
  const size_t shown = std::min<size_t>(10, entries.size());
  // Only the entries to be shown are put in order; the rest stay unsorted behind them.
  std::partial_sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(shown),
                    entries.end(), before);
  ordered_json top = ordered_json::array();
  for (size_t i = 0; i < shown; ++i) {
    const Entry& e = entries[i];
    const GameMode mode = static_cast<GameMode>(e.mode);
    top.push_back({{"tag", GetTypeTag(mode)},
                   {"modeName", ModeName(mode)},
                   {"stage", e.stage},
                   {"events", e.counts->Total()},
                   {"giveUps", e.counts->GiveUps()},
                   {"rate", GiveUpRate(*e.counts)},
                   {"score", Rounded(ScoreOf(scores, e.mode, e.stage))}});
  }
  return top;
}

// Sums up the last known shop state of the installations that sent one. Background ids index the
// lists directly, so the tally must let through only ids from 0 to below BackgroundCount.
ordered_json ShopData(const LogTally& tally, const ReportContext& context) {
  std::vector<int64_t> owned(static_cast<size_t>(std::max(0, tally.BackgroundCount())), 0);
  std::vector<int64_t> selected(owned.size(), 0);
  std::vector<int64_t> tickets;
  int64_t snapshots = 0;
  int64_t most = 0;
  for (const auto& [key, installation] : tally.Installations()) {
    if (!installation.hasShop)
      continue;
    ++snapshots;
    tickets.push_back(installation.shop.tickets);
    most = std::max(most, installation.shop.tickets);
    for (int32_t id : installation.shop.owned)
      ++owned[static_cast<size_t>(id)];
    ++selected[static_cast<size_t>(installation.shop.selected)];
  }
  // Tickets come ten at a time; bands of 10, 20, 50, 100, ... tickets, at most 25 of them.
  int64_t width = 10;
  // Widens the bands until they fit, multiplying by 2, 2.5 and 2 in turn; dividing by 2 before
  // multiplying by 5 keeps the 2.5 step exact. With at most 730 tickets, width 10 needs 74 bands
  // and 20 needs 37, so the loop stops at 50 with 15.
  for (int step = 0; (most / width) + 1 > 25; ++step)
    width = width / (step % 3 == 1 ? 2 : 1) * (step % 3 == 1 ? 5 : 2);
  // The extra band holds the largest value itself. Without any snapshot there is still one band,
  // with a count of 0.
  const size_t bands = static_cast<size_t>(most / width) + 1;
  std::vector<int64_t> counts(bands, 0);
  for (int64_t t : tickets)
    ++counts[static_cast<size_t>(t / width)];
  ordered_json labels = ordered_json::array();
  for (size_t b = 0; b < bands; ++b) {
    const int64_t from = static_cast<int64_t>(b) * width;
    labels.push_back(width == 1 ? std::to_string(from)
                                : std::to_string(from) + "–" + std::to_string(from + width - 1));
  }
  ordered_json backgrounds = ordered_json::array();
  for (size_t id = 0; id < owned.size(); ++id) {
    std::string name = "background " + std::to_string(id);
    int32_t price = 0;
    for (const BackgroundEntry& entry : context.backgrounds) {
      if (entry.id == static_cast<int32_t>(id)) {
        name = entry.name;
        price = entry.price;
      }
    }
    backgrounds.push_back({{"id", id},
                           {"name", name},
                           {"price", price},
                           {"owned", owned[id]},
                           {"selected", selected[id]}});
  }
  return {{"snapshots", snapshots},
          {"tickets", {{"labels", std::move(labels)}, {"counts", counts}}},
          {"backgrounds", std::move(backgrounds)}};
}

// Outside text shown on the page: printable ASCII only.
std::string Printable(std::string_view text) {
  // The limit and the replacement work on bytes: at most 120 are kept, and a two-byte UTF-8 letter
  // turns into two question marks. Cutting a character in half therefore does no harm.
  std::string shown;
  for (char c : text.substr(0, 120))
    shown += (c >= 0x20 && c < 0x7f) ? c : '?';
  return shown;
}

}  // namespace

// Scores every shipped stage with the given number of jobs. One scorer per mode is shared by its
// jobs, so StageScore must be fit for concurrent calls on the same object.
StageScores ScoreShippedStages(int jobs) {
  StageScores scores;
  for (int m = 0; m < kGameModeCount; ++m) {
    const GameMode mode = static_cast<GameMode>(m);
    const std::vector<std::string>& table = *StageData::Data(mode);
    const CreateStageManager scorer(GeneratorSettings::ForMode(mode));
    // Sized before the jobs start: each job then writes just its own element, which needs no lock,
    // and a stage whose scoring throws keeps the -1.
    scores[m].assign(table.size(), -1.0f);
    ParallelFor(table.size(), jobs, [&](size_t i) {
      try {
        scores[m][i] = scorer.StageScore(table[i]);
      } catch (const std::exception&) {
        // The shipped tables are checked by the tests; a stage that cannot be read has no score.
      }
    });
  }
  return scores;
}

// Gathers the parts under the keys the page's script reads, so renaming a key here means changing
// that script too. Text from malformed records goes through Printable, as it comes from outside.
ordered_json ReportData(const LogTally& tally, const StageScores& scores,
                        const ReportContext& context) {
  ordered_json modes = ordered_json::array();
  for (int m = 0; m < kGameModeCount; ++m)
    modes.push_back(ModeData(tally, scores, m, context.minEvents));
  ordered_json malformed = ordered_json::array();
  for (const MalformedRecord& r : tally.Malformed())
    malformed.push_back(
        {{"where", Printable(r.where)}, {"userId", Printable(r.userId)}, {"reason", r.reason}});
  ordered_json summary = {
      {"source", context.source},           {"since", context.since},
      {"generatedAt", context.generatedAt}, {"minEvents", context.minEvents},
      {"records", tally.Records()},         {"installations", tally.Installations().size()},
      {"events", tally.Events()},           {"cutFirst", tally.CutFirstEvents()},
      {"malformed", tally.MalformedCount()}};
  return {{"summary", std::move(summary)},
          {"modes", std::move(modes)},
          {"topTen", TopTen(tally, scores, context.minEvents)},
          {"shop", ShopData(tally, context)},
          {"malformed", std::move(malformed)}};
}

// Serializes without indentation so that the result can stand inside a script element. Invalid
// UTF-8 is replaced rather than raising an exception, so one odd string cannot stop the report.
std::string JsonForScript(const ordered_json& data) {
  const std::string text = data.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    // '<' only ever stands inside a JSON string, where the escape reads back as the same text.
    if (c == '<')
      escaped += "\\u003c";
    else
      escaped += c;
  }
  return escaped;
}

// Fills the template in one pass from front to back. Markers are looked up only in the template,
// never in text already inserted, so data that happens to contain "@CHART_JS@" stays as it is.
std::string ReportHtml(const ordered_json& data) {
  const std::string_view page = pp_log_report_page();
  struct Part {
    std::string_view marker;
    std::string text;
  };
  // The order must match the order of the markers in the template, because each search starts
  // behind the marker before it.
  const Part parts[] = {{"@REPORT_DATA@", JsonForScript(data)},
                        {"@CHART_JS@", std::string(pp_chart_js())},
                        {"@REPORT_JS@", std::string(pp_log_report_js())}};
  std::string html;
  html.reserve(page.size() + parts[0].text.size() + parts[1].text.size() + parts[2].text.size());
  size_t at = 0;
  for (const Part& part : parts) {
    // HTML matches the closing tag regardless of case, so the check runs on a lowered copy while
    // the original text is inserted. The data has its '<' escaped already; for the two scripts
    // this check is what catches such a sequence.
    std::string lower = part.text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find("</script") != std::string::npos || lower.find("<!--") != std::string::npos)
      throw std::runtime_error("a script of the report page would end its element early");
    const size_t found = page.find(part.marker, at);
    if (found == std::string_view::npos)
      throw std::runtime_error("the report page template lacks " + std::string(part.marker));
    html.append(page.substr(at, found - at));
    html += part.text;
    // Skips the marker itself, so it does not appear in the page.
    at = found + part.marker.size();
  }
  // Whatever follows the last marker still has to be copied, or the page would end after the last
  // script's text.
  html.append(page.substr(at));
  return html;
}

}  // namespace pairpath::dev

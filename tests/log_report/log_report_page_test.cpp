// The report page's data (ranking, funnel, shop bands) and how outside text is put into it.
#include <gtest/gtest.h>

#include "log_report_page.h"

namespace pairpath::dev {
namespace {

using nlohmann::ordered_json;

const StageTableSizes kSizes{825, 53, 379};

PlayLogRecord Record(std::string user, std::string stage, std::string shop = "") {
  PlayLogRecord r;
  r.objectId = "id" + user;
  r.userId = std::move(user);
  r.stage = std::move(stage);
  r.shop = std::move(shop);
  return r;
}

StageScores FlatScores(float score) {
  StageScores scores;
  for (int m = 0; m < kGameModeCount; ++m)
    scores[m].assign(static_cast<size_t>(kSizes[m]), score);
  return scores;
}

TEST(ReportData, TopTenFunnelAndRates) {
  LogTally tally(kSizes, 4);
  // M0: 4 events, 1 give-up. M1: 2 events, 2 give-ups. M2: 4 events, 2 give-ups. S0: 1 event,
  // 1 give-up (too few events to rank with a minimum of 2).
  tally.Add(Record("a", "MC0,MG1,MHG1,MG2,MC2"));
  tally.Add(Record("b", "MC0,MG0,MH2"));
  tally.Add(Record("c", "MH0,MHG2,SG0"));
  StageScores scores = FlatScores(400.0f);
  scores[0][1] = -1.0f;  // its search reached the node limit
  ReportContext context;
  context.minEvents = 2;
  const ordered_json data = ReportData(tally, scores, context);

  const ordered_json& top = data["topTen"];
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0]["stage"], 1);  // 100 %
  EXPECT_EQ(top[0]["score"], -1);
  EXPECT_EQ(top[1]["stage"], 2);  // 50 %
  EXPECT_EQ(top[2]["stage"], 0);  // 25 %
  EXPECT_DOUBLE_EQ(top[2]["rate"].get<double>(), 0.25);

  const ordered_json& m = data["modes"][0];
  EXPECT_EQ(m["counts"], ordered_json::parse("[[2,1,1,0],[0,0,1,1],[1,1,1,1]]"));
  // Stages with a score and enough events; M1 has no score.
  ASSERT_EQ(m["rates"].size(), 2u);
  EXPECT_EQ(m["rates"][0]["stage"], 0);
  EXPECT_EQ(m["rates"][0]["score"], 400.0);
  // Every installation reached M0..M2; one reached S0.
  EXPECT_EQ(m["funnel"], ordered_json::parse("[3,3,3]"));
  EXPECT_EQ(data["modes"][2]["funnel"], ordered_json::parse("[1]"));
  EXPECT_EQ(data["modes"][1]["counts"], ordered_json::array());
  EXPECT_EQ(data["summary"]["installations"], 3);
}

TEST(ReportData, FunnelCountsEachInstallationUpToItsFurthestStage) {
  LogTally tally(kSizes, 4);
  tally.Add(Record("a", "MC0"));
  tally.Add(Record("b", "MC0,MC1,MC2,MC3"));
  tally.Add(Record("c", "MG3"));  // the cut took its early events: it still got to M3
  tally.Add(Record("d", "MC0,MC1"));
  const ordered_json data = ReportData(tally, FlatScores(300.0f), {});
  EXPECT_EQ(data["modes"][0]["funnel"], ordered_json::parse("[4,3,2,2]"));
}

TEST(ReportData, ShopBandsAndBackgrounds) {
  LogTally tally(kSizes, 3);
  tally.Add(Record("a", "", "T0S0H0,"));
  tally.Add(Record("b", "", "T30S2H0,2,"));
  tally.Add(Record("c", "", "T35S1H0,1,2,"));
  tally.Add(Record("d", "MC0", ""));
  ReportContext context;
  context.backgrounds = {{0, "Night", 0}, {1, "Sea", 100}, {2, "Forest", 200}};
  const ordered_json shop = ReportData(tally, FlatScores(300.0f), context)["shop"];
  EXPECT_EQ(shop["snapshots"], 3);
  EXPECT_EQ(shop["tickets"]["labels"], ordered_json::parse(R"(["0–9","10–19","20–29","30–39"])"));
  EXPECT_EQ(shop["tickets"]["counts"], ordered_json::parse("[1,0,0,2]"));
  EXPECT_EQ(shop["backgrounds"][2]["name"], "Forest");
  EXPECT_EQ(shop["backgrounds"][2]["owned"], 2);
  EXPECT_EQ(shop["backgrounds"][0]["owned"], 3);
  EXPECT_EQ(shop["backgrounds"][1]["selected"], 1);

  // Large balances widen the bands instead of making hundreds of them.
  LogTally rich(kSizes, 3);
  rich.Add(Record("a", "", "T0S0H0,"));
  rich.Add(Record("b", "", "T100000S0H0,"));
  const ordered_json bands = ReportData(rich, FlatScores(300.0f), context)["shop"]["tickets"];
  EXPECT_LE(bands["counts"].size(), 25u);
  EXPECT_EQ(bands["counts"].front(), 1);
  EXPECT_EQ(bands["counts"].back(), 1);
}

TEST(ReportPage, OutsideTextCannotLeaveTheDataElement) {
  const ordered_json data = {{"reason", "</script><script>alert(1)</script>"},
                             {"bytes", std::string("a\xff"
                                                   "b")}};
  const std::string text = JsonForScript(data);
  EXPECT_EQ(text.find('<'), std::string::npos);
  const ordered_json back = ordered_json::parse(text);
  EXPECT_EQ(back["reason"], "</script><script>alert(1)</script>");

  const std::string html = ReportHtml(data);
  EXPECT_EQ(html.find("@REPORT_DATA@"), std::string::npos);
  EXPECT_EQ(html.find("@CHART_JS@"), std::string::npos);
  EXPECT_EQ(html.find("@REPORT_JS@"), std::string::npos);
  EXPECT_NE(html.find("Chart.js v"), std::string::npos);
  EXPECT_EQ(html.find("alert(1)</script>"), std::string::npos);
  // Nothing is fetched: the page allows no source but itself.
  EXPECT_NE(html.find("default-src 'none'"), std::string::npos);
  EXPECT_EQ(html.find("src=\"http"), std::string::npos);
}

}  // namespace
}  // namespace pairpath::dev

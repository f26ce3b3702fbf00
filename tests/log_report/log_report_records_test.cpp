// The play log's text rules: events, the cut of a long history, shop snapshots, --since dates,
// and how records add up.
#include <gtest/gtest.h>

#include "log_report_backend.h"
#include "log_report_records.h"
#include "log_report_tally.h"

namespace pairpath::dev {
namespace {

const StageTableSizes kSizes{825, 53, 379};

TEST(StageEvent, TheGamesFormsAndNothingElse) {
  struct Case {
    const char* text;
    bool ok;
    GameMode mode = GameMode::normal66;
    EventKind kind = EventKind::clear;
    int32_t stage = 0;
  };
  const Case cases[] = {
      {"MC0", true, GameMode::normal66, EventKind::clear, 0},
      {"BH12", true, GameMode::normal88, EventKind::hintClear, 12},
      {"SHG3", true, GameMode::block77, EventKind::hintGiveUp, 3},
      {"SG378", true, GameMode::block77, EventKind::giveUp, 378},
      {"MC824", true, GameMode::normal66, EventKind::clear, 824},
      {"MC825", false},  // past the table
      {"BG53", false},
      {"MC05", false},  // the game writes no leading zero
      {"MC-1", false},
      {"MC+1", false},
      {"MC", false},
      {"MHG", false},
      {"C12", false},  // what a cut leaves
      {"G12", false},
      {"HG3", false},
      {"12", false},
      {"", false},
      {"XC1", false},
      {"MX1", false},
      {"MGH1", false},
      {"mc1", false},
      {"MC1 ", false},
      {"MC99999999999999999999", false},
  };
  for (const Case& c : cases) {
    const auto event = ParseStageEvent(c.text, kSizes);
    ASSERT_EQ(event.has_value(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(event->mode, c.mode) << c.text;
      EXPECT_EQ(event->kind, c.kind) << c.text;
      EXPECT_EQ(event->stage, c.stage) << c.text;
    }
  }
}

// A history of `events` events "MC0", "MC1", ... cut to the last 500 characters as the game
// keeps it.
std::string CutHistory(int events) {
  std::string full;
  for (int i = 0; i < events; ++i)
    full += (i ? ",MC" : "MC") + std::to_string(i);
  return full.size() > kStageFieldLimit ? full.substr(full.size() - kStageFieldLimit) : full;
}

TEST(StageField, APartialFirstEventIsSkippedOnlyWhereTheCutCanHaveLeftIt) {
  EXPECT_TRUE(ParseStageField("", kSizes).events.empty());
  EXPECT_FALSE(ParseStageField("", kSizes).error);

  const StageField two = ParseStageField("MC0,MC1", kSizes);
  EXPECT_EQ(two.events.size(), 2u);
  EXPECT_FALSE(two.cutFirst);

  // Every way the cut can fall: inside the tag, the kind, the number, or just after a comma.
  // The cut lands among events "MCxx," of five characters and moves six per added event, so
  // consecutive histories put it at each place in turn.
  for (int events = 120; events < 126; ++events) {
    const std::string cut = CutHistory(events);
    ASSERT_EQ(cut.size(), kStageFieldLimit);
    const StageField field = ParseStageField(cut, kSizes);
    ASSERT_FALSE(field.error) << cut.substr(0, 12);
    // The last event is always whole, and the cut never takes more than its first piece.
    EXPECT_EQ(field.events.back().stage, events - 1);
    const bool wholeFirst = cut.starts_with("MC");
    EXPECT_EQ(field.cutFirst, !wholeFirst) << cut.substr(0, 12);
    EXPECT_EQ(field.events.front().stage, events - static_cast<int>(field.events.size()))
        << cut.substr(0, 12);
  }

  // The same leftover in a short field is not the game's.
  const StageField shortCut = ParseStageField("C12,MC13", kSizes);
  EXPECT_TRUE(shortCut.error);
  EXPECT_TRUE(shortCut.events.empty());
  // Only the first piece can be a leftover.
  std::string late = CutHistory(120);
  late.replace(late.size() - 4, 1, "X");
  EXPECT_TRUE(ParseStageField(late, kSizes).error);
  // Empty pieces between events are no events.
  EXPECT_TRUE(ParseStageField("MC0,,MC1", kSizes).error);
  EXPECT_TRUE(ParseStageField("MC0,", kSizes).error);
  EXPECT_NE(ParseStageField("MC0,MX1", kSizes).error->find("event 2 \"MX1\""), std::string::npos);
}

TEST(ShopSnapshot, TheGamesFormAndItsFaults) {
  std::string error;
  const auto shop = ParseShopSnapshot("T30S2H0,2,", 8, &error);
  ASSERT_TRUE(shop) << error;
  EXPECT_EQ(shop->tickets, 30);
  EXPECT_EQ(shop->selected, 2);
  EXPECT_EQ(shop->owned, (std::vector<int32_t>{0, 2}));
  const auto none = ParseShopSnapshot("T0S0H", 8, &error);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->owned.empty());

  for (const char* bad : {"", "T30", "T30S2", "S2T30H0,", "T30S2H0,2", "T30S2H2,0,", "T30S2H0,0,",
                          "T30S8H0,", "T30S2H0,8,", "Tx S2H0,", "T-1S0H0,", "T30S2H0,,"}) {
    error.clear();
    EXPECT_FALSE(ParseShopSnapshot(bad, 8, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST(SinceDate, DaysAndTimesInUtcAsTheBackendWritesThem) {
  EXPECT_EQ(ParseSinceDate("2027-01-04"), "2027-01-04T00:00:00.000Z");
  EXPECT_EQ(ParseSinceDate("2027-01-04T05:06"), "2027-01-04T05:06:00.000Z");
  EXPECT_EQ(ParseSinceDate("2027-01-04T05:06:07Z"), "2027-01-04T05:06:07.000Z");
  EXPECT_EQ(ParseSinceDate("2028-02-29"), "2028-02-29T00:00:00.000Z");
  for (const char* bad :
       {"", "2027", "2027-1-4", "2027-02-29", "2027-13-01", "2027-01-04T24:00", "2027-01-04T05:60",
        "2027-01-04 05:06", "2027-01-04T05:06:07.5Z", "2027-01-04X", "yesterday", "Z"})
    EXPECT_FALSE(ParseSinceDate(bad)) << bad;
}

TEST(Backend, AddressesCarryTheFilterEncodedAndNoKey) {
  EXPECT_EQ(EncodeQueryValue("{\"a\":\"b c\"}&~"), "%7B%22a%22%3A%22b%20c%22%7D%26~");
  EXPECT_EQ(
      CountUrl("https://h/parse", ""),
      "https://h/parse/classes/StageClear?where=%7B%22objectId%22%3A%7B%22%24exists%22%3Atrue%7D%7D"
      "&count=1&limit=0");
  EXPECT_EQ(PageUrl("https://h/parse", "", "", 1000),
            "https://h/parse/classes/StageClear?where=%7B%7D&order=objectId&limit=1000"
            "&keys=UserId,Stage,Shop,updatedAt");
  // A following page starts after the last id; --since is a date comparison on updatedAt.
  EXPECT_EQ(
      PageUrl("https://h/parse", "2027-01-04T00:00:00.000Z", "x\"y", 5),
      "https://h/parse/classes/StageClear?where="
      "%7B%22objectId%22%3A%7B%22%24gt%22%3A%22x%5C%22y%22%7D%2C%22updatedAt%22%3A%7B%22%24gte"
      "%22%3A%7B%22__type%22%3A%22Date%22%2C%22iso%22%3A%222027-01-04T00%3A00%3A00.000Z%22%7D"
      "%7D%7D&order=objectId&limit=5&keys=UserId,Stage,Shop,updatedAt");
}

PlayLogRecord Record(std::string id, std::string user, std::string stage, std::string shop,
                     std::string updatedAt = "") {
  return {std::move(id), std::move(user), std::move(stage), std::move(shop), std::move(updatedAt)};
}

TEST(LogTally, InstallationsFieldsAndMalformedRecords) {
  LogTally tally(kSizes, 8);
  tally.Add(Record("a", "u1", "MC0,MC1,MG2", "T10S0H0,", "2027-01-01T00:00:00.000Z"));
  // A second record of the same user: one installation, its later shop wins.
  tally.Add(Record("b", "u1", "MC5", "T40S1H0,1,", "2027-01-02T00:00:00.000Z"));
  tally.Add(Record("c", "u1", "", "T99S0H0,", "2026-12-31T00:00:00.000Z"));
  // A malformed Stage leaves its good shop counted, and the other way round.
  tally.Add(Record("d", "u2", "MC0,MZ", "T20S0H0,"));
  tally.Add(Record("e", "u3", "BC0", "T20S9H0,"));
  // Missing fields, and a record without a user id, which is an installation of its own.
  PlayLogRecord bare;
  bare.objectId = "f";
  tally.Add(bare);
  tally.AddUnreadable("line 9", "not a JSON object");

  EXPECT_EQ(tally.Records(), 7);
  EXPECT_EQ(tally.Installations().size(), 4u);
  EXPECT_EQ(tally.Events(), 5);
  EXPECT_EQ(tally.MalformedCount(), 4);
  ASSERT_EQ(tally.Malformed().size(), 4u);
  EXPECT_EQ(tally.Malformed()[0].where, "d");
  EXPECT_EQ(tally.Malformed()[0].userId, "u2");
  EXPECT_NE(tally.Malformed()[1].reason.find("not in the table"), std::string::npos);
  EXPECT_NE(tally.Malformed()[2].reason.find("\"Stage\" is missing"), std::string::npos);
  EXPECT_NE(tally.Malformed()[2].reason.find("\"Shop\" is missing"), std::string::npos);

  const LogTally::Installation& u1 = tally.Installations().at("u:u1");
  EXPECT_EQ(u1.furthest[0], 5);
  EXPECT_EQ(u1.furthest[1], -1);
  EXPECT_EQ(u1.shop.tickets, 40);
  EXPECT_EQ(tally.Installations().at("u:u2").shop.tickets, 20);
  EXPECT_EQ(tally.Installations().at("u:u3").furthest[1], 0);
  EXPECT_FALSE(tally.Installations().at("u:u3").hasShop);

  EXPECT_EQ(tally.StagesCsv(),
            "mode,stage,clears,hint_clears,give_ups,hint_give_ups\n"
            "M,0,1,0,0,0\nM,1,1,0,0,0\nM,2,0,0,1,0\nM,5,1,0,0,0\nB,0,1,0,0,0\n");
}

TEST(LogTally, ListsAThousandMalformedRecordsAndCountsThemAll) {
  LogTally tally(kSizes, 8);
  for (int i = 0; i < 1500; ++i)
    tally.Add(Record(std::to_string(i), "u", "bad", ""));
  EXPECT_EQ(tally.MalformedCount(), 1500);
  EXPECT_EQ(tally.Malformed().size(), LogTally::kListedMalformed);
}

}  // namespace
}  // namespace pairpath::dev

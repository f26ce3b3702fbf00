/*
 * Accumulates the report's counts record by record. Add parses both fields, adds the events to the
 * per-stage table, merges the record into its installation and notes any problems last, so a
 * record with one bad field still contributes the other. StagesCsv then prints the stage table as
 * it stands.
 */
#include "log_report_tally.h"

#include <fmt/format.h>

#include <algorithm>

namespace pairpath::dev {

int64_t StageCounts::GiveUps() const {
  return byKind[static_cast<int>(EventKind::giveUp)] +
         byKind[static_cast<int>(EventKind::hintGiveUp)];
}

LogTally::LogTally(std::array<int32_t, kGameModeCount> stageCounts, int32_t backgroundCount)
    : stageCounts_(stageCounts), backgroundCount_(backgroundCount) {
  for (int m = 0; m < kGameModeCount; ++m)
    stages_[m].resize(static_cast<size_t>(std::max(0, stageCounts_[m])));
}

// After 1200 malformed records the count is 1200 and the list holds the first 1000.
void LogTally::NoteMalformed(MalformedRecord record) {
  ++malformedCount_;
  if (malformed_.size() < kListedMalformed)
    malformed_.push_back(std::move(record));
}

void LogTally::AddUnreadable(std::string where, std::string reason) {
  ++records_;
  NoteMalformed({std::move(where), {}, std::move(reason)});
}

void LogTally::Add(const PlayLogRecord& record) {
  ++records_;
  std::vector<std::string> problems;

  StageField stage;
  if (!record.stage)
    problems.push_back("\"Stage\" is missing or not text");
  else
    stage = ParseStageField(*record.stage, stageCounts_);
  if (stage.error)
    problems.push_back(*stage.error);

  std::optional<ShopSnapshot> shop;
  // An empty "Shop" is no problem; the record just brings no snapshot.
  if (!record.shop) {
    problems.push_back("\"Shop\" is missing or not text");
  } else if (!record.shop->empty()) {
    std::string why;
    shop = ParseShopSnapshot(*record.shop, backgroundCount_, &why);
    if (!shop)
      problems.push_back(why);
  }

  // Two records of one user id (sends that overlapped at the first start) are one installation.
  const std::string key =
      record.userId && !record.userId->empty()
          ? "u:" + *record.userId
          : "r:" + (record.objectId.empty() ? std::to_string(records_) : record.objectId);
  // The "u:" and "r:" prefixes keep a user id from matching an equal object id. The entry is
  // created even when both fields are malformed.
  Installation& installation = installations_[key];
  for (const StageEvent& event : stage.events) {
    // No bounds check is needed: the parser tested the index against the same stageCounts_ that
    // sized these tables.
    StageCounts& at = stages_[static_cast<int>(event.mode)][static_cast<size_t>(event.stage)];
    ++at.byKind[static_cast<int>(event.kind)];
    int32_t& furthest = installation.furthest[static_cast<int>(event.mode)];
    furthest = std::max(furthest, event.stage);
  }
  events_ += static_cast<int64_t>(stage.events.size());
  cutFirst_ += stage.cutFirst ? 1 : 0;
  // The latest snapshot wins whatever the reading order; on equal times the record added later
  // replaces the earlier one.
  if (shop && (!installation.hasShop || record.updatedAt >= installation.shopUpdatedAt)) {
    installation.hasShop = true;
    installation.shopUpdatedAt = record.updatedAt;
    installation.shop = std::move(*shop);
  }

  // Two bad fields still make one malformed record, with the reasons joined.
  if (!problems.empty()) {
    std::string reason = problems.front();
    for (size_t i = 1; i < problems.size(); ++i)
      reason += "; " + problems[i];
    NoteMalformed({record.objectId, record.userId.value_or(""), std::move(reason)});
  }
}

std::string LogTally::StagesCsv() const {
  std::string csv = "mode,stage,clears,hint_clears,give_ups,hint_give_ups\n";
  for (int m = 0; m < kGameModeCount; ++m) {
    const std::string tag = GetTypeTag(static_cast<GameMode>(m));
    for (size_t s = 0; s < stages_[m].size(); ++s) {
      const StageCounts& c = stages_[m][s];
      if (c.Total() == 0)
        continue;
      // The columns rely on the order of EventKind, so reordering that enum would put counts under
      // the wrong headings.
      csv += fmt::format("{},{},{},{},{},{}\n", tag, s, c.byKind[0], c.byKind[1], c.byKind[2],
                         c.byKind[3]);
    }
  }
  return csv;
}

}  // namespace pairpath::dev

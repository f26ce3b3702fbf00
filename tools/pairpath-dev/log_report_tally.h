#pragma once

// What the report counts, gathered one record at a time so that a large play log never has to be
// held: events per stage, how far each installation got, its latest shop snapshot, and every
// record that is not the game's.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "log_report_records.h"

namespace pairpath::dev {

struct StageCounts {
  std::array<int64_t, kEventKindCount> byKind{};  // indexed by EventKind
  int64_t Total() const { return byKind[0] + byKind[1] + byKind[2] + byKind[3]; }
  int64_t GiveUps() const;
};

struct MalformedRecord {
  std::string where;  // the record's objectId, or the line of a records file
  std::string userId;
  std::string reason;
};

class LogTally {
 public:
  // Only so many malformed records are listed; all of them are counted.
  static constexpr size_t kListedMalformed = 1000;

  LogTally(StageTableSizes stageCounts, int32_t backgroundCount);

  void Add(const PlayLogRecord& record);
  // A record that could not even be read as one (a records file's line that is no JSON object).
  void AddUnreadable(std::string where, std::string reason);

  // "mode,stage,clears,hint_clears,give_ups,hint_give_ups", then one row per stage any event
  // names: modes in game order (M, B, S), stages ascending.
  std::string StagesCsv() const;

  struct Installation {
    std::array<int32_t, kGameModeCount> furthest{-1, -1, -1};  // highest stage an event names
    bool hasShop = false;
    std::string shopUpdatedAt;
    ShopSnapshot shop;
  };

  const StageTableSizes& StageCountsOfTables() const { return stageCounts_; }
  int32_t BackgroundCount() const { return backgroundCount_; }
  const std::vector<StageCounts>& Stages(GameMode mode) const {
    return stages_[static_cast<int>(mode)];
  }
  const std::unordered_map<std::string, Installation>& Installations() const {
    return installations_;
  }
  int64_t Records() const { return records_; }
  int64_t Events() const { return events_; }
  int64_t CutFirstEvents() const { return cutFirst_; }
  int64_t MalformedCount() const { return malformedCount_; }
  const std::vector<MalformedRecord>& Malformed() const { return malformed_; }

 private:
  void NoteMalformed(MalformedRecord record);

  StageTableSizes stageCounts_;
  int32_t backgroundCount_;
  std::array<std::vector<StageCounts>, kGameModeCount> stages_;
  std::unordered_map<std::string, Installation> installations_;
  int64_t records_ = 0;
  int64_t events_ = 0;
  int64_t cutFirst_ = 0;
  int64_t malformedCount_ = 0;
  std::vector<MalformedRecord> malformed_;
};

}  // namespace pairpath::dev

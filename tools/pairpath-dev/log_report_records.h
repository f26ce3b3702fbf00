#pragma once

// The play log's records as the report reads them: one "StageClear" record per installation,
// its "Stage" events and its "Shop" snapshot. Pure text rules, no I/O.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stages/game_mode.h"

namespace pairpath::dev {

// One record as read from the backend or a records file. A field the record lacks, or holds as
// something other than text, is nothing.
struct PlayLogRecord {
  std::string objectId;  // empty when not known (a records file may leave it out)
  std::optional<std::string> userId;
  std::optional<std::string> stage;
  std::optional<std::string> shop;
  std::string updatedAt;  // ISO 8601 as the backend writes it, or empty
};

// Stages per mode, indexed by GameMode.
using StageTableSizes = std::array<int32_t, kGameModeCount>;

enum class EventKind { clear, hintClear, giveUp, hintGiveUp };
inline constexpr int kEventKindCount = 4;

struct StageEvent {
  GameMode mode;
  EventKind kind;
  int32_t stage;  // 0-based index into the mode's table
};

// One event as the game writes it ("MC0", "BH12", "SHG3"); nothing for anything else, including
// leading zeros, signs or a stage index past `stageCounts` of its mode.
std::optional<StageEvent> ParseStageEvent(std::string_view text,
                                          const StageTableSizes& stageCounts);

// The play log keeps only the last 500 characters of "Stage", so a longer history begins part
// way into an event.
inline constexpr size_t kStageFieldLimit = 500;

struct StageField {
  std::vector<StageEvent> events;
  bool cutFirst = false;             // a partial first event was skipped
  std::optional<std::string> error;  // why the field is not the game's; events are then empty
};

// The events of a "Stage" field, oldest first. A first piece that is no event is the cut's leftover
// when the field is at its limit (no suffix of an event starts with a mode tag, so a whole event
// is never taken for one); anywhere else it makes the field malformed.
StageField ParseStageField(std::string_view text, const StageTableSizes& stageCounts);

// "T{tickets}S{selected}H{id},{id},..." with the owned ids ascending and each followed by ",".
struct ShopSnapshot {
  int64_t tickets = 0;
  int32_t selected = 0;
  std::vector<int32_t> owned;
};

// Nothing, with the reason in `error`, for text that is not a snapshot of a table of
// `backgroundCount` backgrounds.
std::optional<ShopSnapshot> ParseShopSnapshot(std::string_view text, int32_t backgroundCount,
                                              std::string* error);

// --since: "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM[:SS]" with an optional "Z", in UTC, as the
// backend writes its times ("2027-01-04T05:00:00.000Z"), so that the two compare as text.
// Nothing for anything else, or a day the calendar lacks.
std::optional<std::string> ParseSinceDate(std::string_view text);

}  // namespace pairpath::dev

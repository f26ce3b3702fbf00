/*
 * Turns the play log's text fields and the --since date into typed values, or refuses them. Apart
 * from the cut first event of a stage field, a text is taken whole in its exact written form or
 * not at all. ParseStageField splits at commas and hands each piece to ParseStageEvent; the
 * numbers of events and snapshots go through ParseCount, whose digit limits keep the later casts
 * to int32_t in range.
 */
#include "log_report_records.h"

#include <fmt/format.h>

#include <chrono>

namespace pairpath::dev {

namespace {

// A decimal number as the game writes it: no sign, no leading zero, at most `maxDigits` digits.
std::optional<int64_t> ParseCount(std::string_view text, size_t maxDigits) {
  // A lone "0" passes, "07" and empty text do not. The digit limit also rules out overflow: nine
  // digits reach at most 999999999, which fits int32_t.
  if (text.empty() || text.size() > maxDigits || (text.size() > 1 && text[0] == '0'))
    return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<GameMode> ModeOfTag(char tag) {
  switch (tag) {
    case 'M':
      return GameMode::normal66;
    case 'B':
      return GameMode::normal88;
    case 'S':
      return GameMode::block77;
    default:
      return std::nullopt;
  }
}

// A piece of outside text inside a message: cut short and kept printable.
std::string Quoted(std::string_view text) {
  constexpr size_t kShown = 24;
  std::string shown;
  for (char c : text.substr(0, kShown))
    shown += (c >= 0x20 && c < 0x7f) ? c : '?';
  if (text.size() > kShown)
    shown += "...";
  return "\"" + shown + "\"";
}

}  // namespace

std::optional<StageEvent> ParseStageEvent(std::string_view text,
                                          const StageTableSizes& stageCounts) {
  // The shortest event is a tag, a kind letter and one digit; reading rest[0] below relies on this
  // length.
  if (text.size() < 3)
    return std::nullopt;
  const std::optional<GameMode> mode = ModeOfTag(text[0]);
  if (!mode)
    return std::nullopt;
  std::string_view rest = text.substr(1);
  EventKind kind;
  // The two-letter kind has to be tried before the single H, or "SHG3" would leave "G3", which is
  // no number.
  if (rest.starts_with("HG")) {
    kind = EventKind::hintGiveUp;
    rest.remove_prefix(2);
  } else if (rest[0] == 'H' || rest[0] == 'C' || rest[0] == 'G') {
    kind = rest[0] == 'H'   ? EventKind::hintClear
           : rest[0] == 'C' ? EventKind::clear
                            : EventKind::giveUp;
    rest.remove_prefix(1);
  } else {
    return std::nullopt;
  }
  // "BH12" leaves "12" here, which passes only if the normal88 table has at least 13 stages, so
  // callers can index the table with it.
  const std::optional<int64_t> stage = ParseCount(rest, 9);
  if (!stage || *stage >= stageCounts[static_cast<int>(*mode)])
    return std::nullopt;
  return StageEvent{*mode, kind, static_cast<int32_t>(*stage)};
}

StageField ParseStageField(std::string_view text, const StageTableSizes& stageCounts) {
  StageField field;
  if (text.empty())
    return field;
  size_t start = 0;
  for (size_t index = 0;; ++index) {
    const size_t comma = text.find(',', start);
    const std::string_view piece = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (const auto event = ParseStageEvent(piece, stageCounts)) {
      field.events.push_back(*event);
    } else if (index == 0 && text.size() >= kStageFieldLimit) {
      // Reached with a leftover such as "12" from "MC12"; the pieces after it are still read.
      field.cutFirst = true;
    } else {
      // One bad piece drops the events already read, so they are never counted in part. A trailing
      // comma ends here too, as it leaves an empty last piece.
      field.events.clear();
      field.cutFirst = false;
      field.error = fmt::format("event {} {} is not a stage event of the shipped tables", index + 1,
                                Quoted(piece));
      return field;
    }
    if (comma == std::string_view::npos)
      return field;
    start = comma + 1;
  }
}

std::optional<ShopSnapshot> ParseShopSnapshot(std::string_view text, int32_t backgroundCount,
                                              std::string* error) {
  auto fail = [&](std::string why) -> std::optional<ShopSnapshot> {
    if (error)
      *error = fmt::format("shop snapshot {}: {}", Quoted(text), why);
    return std::nullopt;
  };
  // H before S is refused because the length h - s - 1 below would wrap around. "T5S2H0,2," has s
  // = 2 and h = 4: 5 tickets, background 2 selected, 0 and 2 owned.
  const size_t s = text.find('S');
  const size_t h = text.find('H');
  if (text.empty() || text[0] != 'T' || s == std::string_view::npos ||
      h == std::string_view::npos || h < s)
    return fail("not of the form T<tickets>S<selected>H<owned ids>");
  ShopSnapshot snapshot;
  const auto tickets = ParseCount(text.substr(1, s - 1), 12);
  const auto selected = ParseCount(text.substr(s + 1, h - s - 1), 9);
  if (!tickets || !selected)
    return fail("the ticket count or the selected background is not a number");
  if (*selected >= backgroundCount)
    return fail("the selected background is not in the table");
  snapshot.tickets = *tickets;
  snapshot.selected = static_cast<int32_t>(*selected);
  std::string_view owned = text.substr(h + 1);
  // Nothing after H means no owned backgrounds.
  while (!owned.empty()) {
    const size_t comma = owned.find(',');
    if (comma == std::string_view::npos)
      return fail("an owned background id without its comma");
    const auto id = ParseCount(owned.substr(0, comma), 9);
    if (!id || *id >= backgroundCount)
      return fail("an owned background id that is not in the table");
    // The order is strict, so a repeated id is refused as well.
    if (!snapshot.owned.empty() && *id <= snapshot.owned.back())
      return fail("the owned background ids are not in ascending order");
    snapshot.owned.push_back(static_cast<int32_t>(*id));
    owned.remove_prefix(comma + 1);
  }
  return snapshot;
}

std::optional<std::string> ParseSinceDate(std::string_view text) {
  if (text.ends_with('Z') && text.size() > 10)
    text.remove_suffix(1);
  // Exactly `digits` digits at `at`, or nothing if the text ends too soon. A field that was read
  // therefore proves that the separators before it can be indexed.
  auto field = [&](size_t at, size_t digits) -> std::optional<int> {
    if (at + digits > text.size())
      return std::nullopt;
    int value = 0;
    for (size_t i = at; i < at + digits; ++i) {
      if (text[i] < '0' || text[i] > '9')
        return std::nullopt;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const auto year = field(0, 4), month = field(5, 2), day = field(8, 2);
  if (!year || !month || !day || text[4] != '-' || text[7] != '-')
    return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(*year),
                                         std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  // Month 13 or 2027-02-29 stops here.
  if (!date.ok())
    return std::nullopt;
  int hour = 0, minute = 0, second = 0;
  if (text.size() > 10) {
    const auto h = field(11, 2), m = field(14, 2);
    if (text[10] != 'T' || !h || !m || text[13] != ':' || *h > 23 || *m > 59)
      return std::nullopt;
    hour = *h;
    minute = *m;
    if (text.size() > 16) {
      const auto sec = field(17, 2);
      if (text[16] != ':' || !sec || *sec > 59 || text.size() != 19)
        return std::nullopt;
      second = *sec;
    } else if (text.size() != 16) {
      return std::nullopt;
    }
  } else if (text.size() != 10) {
    return std::nullopt;
  }
  // Fixed widths make text order equal time order; "2027-01-04T05:00" becomes
  // "2027-01-04T05:00:00.000Z".
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.000Z", *year, *month, *day, hour, minute,
                     second);
}

}  // namespace pairpath::dev

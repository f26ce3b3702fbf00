/*
 * Counts progress through a mode's stages and does the page arithmetic for the stage table. Pages
 * are counted from 0 throughout, and only PageLabel adds one for display.
 */
#include "app/stage_progress.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/save_data.h"

namespace pairpath {

namespace {
bool IsCleared(StageState s) {
  return s == StageState::AnswerClear || s == StageState::PerfectClear;
}
// Keeps a page size of zero or less from dividing by zero.
int32_t SafePerPage(int32_t perPage) {
  return std::max<int32_t>(perPage, 1);
}
}  // namespace

int32_t CountLeadingCleared(int32_t length) {
  int32_t count = 0;
  while (count < length && IsCleared(SaveData::GetStageState(count)))
    ++count;
  return count;
}

std::string ProgressLabel(int32_t count, int32_t length) {
  return fmt::format("{0}/{1}", count, length);
}

int32_t LastPage(int32_t length, int32_t perPage) {
  // A table that fills its last page exactly would otherwise end on an empty page.
  if (length <= 0)
    return 0;
  // With 20 to a page, 40 stages give 39 / 20 = 1 and 41 give 2.
  return (length - 1) / SafePerPage(perPage);
}

int32_t OpeningPage(int32_t cleared, int32_t length, int32_t perPage) {
  // With all 40 stages cleared, 40 / 20 = 2 lies past the last page and is clamped to 1.
  return std::clamp(cleared / SafePerPage(perPage), 0, LastPage(length, perPage));
}

int32_t WrapPage(int32_t tab, int32_t plus, int32_t lastPage) {
  // A long step does not carry its remainder over: from page 1 of a last page 2, plus 5 lands on
  // 0.
  const int32_t target = tab + plus;
  if (target < 0)
    return lastPage;
  if (target > lastPage)
    return 0;
  return target;
}

std::string PageLabel(int32_t tab, int32_t lastPage) {
  return fmt::format("{} / {}", tab + 1, lastPage + 1);
}

}  // namespace pairpath

#pragma once

#include <cstdint>
#include <string>

namespace pairpath {

// Stages counted from index 0 of the current mode while they are cleared (own clear or given up),
// up to `length`. Stages unlock in order, so this is the number of cleared stages.
int32_t CountLeadingCleared(int32_t length);
// "12/53".
std::string ProgressLabel(int32_t count, int32_t length);

// Paging of a stage table of `length` stages, `perPage` to a page, pages counted from 0.
// The last page always holds at least one stage (when there is any).
int32_t LastPage(int32_t length, int32_t perPage);
// The page holding the first stage not yet cleared; the last page when all are.
int32_t OpeningPage(int32_t cleared, int32_t length, int32_t perPage);
// Moving `plus` pages from `tab`: before the first goes to the last, past the last to the first.
int32_t WrapPage(int32_t tab, int32_t plus, int32_t lastPage);
// "1 / 42": the page and the page count as the player counts them.
std::string PageLabel(int32_t tab, int32_t lastPage);

}  // namespace pairpath
